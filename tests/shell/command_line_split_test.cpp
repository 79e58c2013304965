#include "shell/command_line_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarbel::shell {
namespace {

using Tokens = std::vector<std::string>;

struct SplitCase {
    std::string raw;
    Tokens tokens;
};

TEST(SplitCommandLine, SplitsQuotesSeparatorsAndEmptyPairs) {
    const SplitCase cases[] = {
        {"", {}},
        {" \t ", {}},
        {"zarbel.exe", {"zarbel.exe"}},
        {"zarbel.exe /m", {"zarbel.exe", "/m"}},
        // Every byte from 0x01 to 0x20 separates, and runs count as one.
        {std::string("a\x01" "b\x1F\x20\t\r\n" "c"), {"a", "b", "c"}},
        // Bytes above 0x20 do not, double-byte characters included.
        {"a\x7F\x81\x40" "b", {"a\x7F\x81\x40" "b"}},
        {"  zarbel.exe   x  ", {"zarbel.exe", "x"}},
        // Quotes open and close stretches anywhere in a token, and are dropped.
        {"\"C:\\Program Files\\z.exe\" \"/m\"", {"C:\\Program Files\\z.exe", "/m"}},
        {"z a\"b c\"d", {"z", "ab cd"}},
        {"z \"a\"\"b\"", {"z", "ab"}},
        // An unclosed quote runs to the end of the line.
        {"z \"a b", {"z", "a b"}},
        // Empty pairs in front of a token do not count as tokens...
        {"z \"\" /m", {"z", "/m"}},
        {"z \"\"\"\" \"\" /m", {"z", "/m"}},
        {"z \"\"/m", {"z", "/m"}},
        {"z \"\"", {"z"}},
        {"\"\" z", {"z"}},
        // ...but a lone quote still starts one, and a pair after a token stays.
        {"z \"", {"z", ""}},
        {"z /m\"\"", {"z", "/m"}},
        // The line ends at a zero byte.
        {std::string("z /m\0 x", 7), {"z", "/m"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.raw), c.tokens) << "line: [" << c.raw << "]";
    }
}

TEST(ShowsWindowAtStart, TakesOnlyTheFirstArgumentLoweredAToZ) {
    const struct {
        std::string raw;
        bool shows;
    } cases[] = {
        {"zarbel.exe /m", true},
        {"zarbel.exe /M", true},
        {"zarbel.exe \"/m\"", true},
        {"zarbel.exe \"\" /m", true},
        {"zarbel.exe /m x y", true},
        {"zarbel.exe", false},
        {"zarbel.exe -m", false},
        {"zarbel.exe /mx", false},
        {"zarbel.exe m", false},
        {"zarbel.exe x /m", false},
        {"zarbel.exe \"/m \"", false},
        {"/m", false},  // the program's name is not an argument
    };
    for (const auto& c : cases) {
        const Tokens tokens = SplitCommandLine(c.raw);
        const std::string first = tokens.size() > 1 ? tokens[1] : std::string();
        EXPECT_EQ(ShowsWindowAtStart(first), c.shows) << "line: [" << c.raw << "]";
    }
}

TEST(ShowsWindowAtStart, ComparesWholeBytes) {
    EXPECT_FALSE(ShowsWindowAtStart(""));
    EXPECT_FALSE(ShowsWindowAtStart(std::string("/m\0", 3)));
    // Full-width "／ｍ" is not the switch.
    EXPECT_FALSE(ShowsWindowAtStart("\x81^\x82\x8D"));
}

}  // namespace
}  // namespace zarbel::shell
