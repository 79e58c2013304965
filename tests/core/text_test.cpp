#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace zarbel {
namespace {

using namespace std::string_literals;

TEST(TrimText, DropsControlBytesAndBlanksAtBothEndsOnly) {
    const struct {
        std::string text, trimmed;
    } cases[] = {
        {"", ""},
        {" \t\r\n\x01\x1F\x20"s, ""},
        {"\0 abc \0"s, "abc"},
        {"  a b  ", "a b"},
        {"a\r\nb", "a\r\nb"},
        {"\x21x\x7F", "\x21x\x7F"},
        // the ideographic space is two bytes above 0x20
        {"\x81\x40x\x81\x40", "\x81\x40x\x81\x40"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimText(c.text), c.trimmed) << c.text;
}

TEST(HoldsForbiddenChar, CountsOnlyCharactersOfTheirOwn) {
    for (const char forbidden : SiteNameForbiddenChars) {
        EXPECT_TRUE(HoldsForbiddenChar(std::string("a") + forbidden + "b")) << forbidden;
        EXPECT_TRUE(HoldsForbiddenChar(std::string(1, forbidden))) << forbidden;
    }
    const struct {
        std::string name;
        bool holds;
    } cases[] = {
        {"\x83\x5C", false},            // ソ
        {"\x95\x5C\x94\x5C", false},    // 表能
        {"\x83\x5C\\", true},           // ソ then a "\" of its own
        {"\xB1\\", true},               // a half-width kana is one byte
        {"\x83/", false},               // a lead byte takes any byte after it
        {"\x82\x82/", true},            // two characters, then "/"
        {"abc\x83", false},             // a lead byte at the very end
        {"a-b_c=d.e", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HoldsForbiddenChar(c.name), c.holds) << c.name;
}

TEST(UpperCaseName, ChangesOnlySingleByteLetters) {
    EXPECT_EQ(UpperCaseName("Default.tpl"), "DEFAULT.TPL");
    // ヂ's second byte is an "a" by value
    EXPECT_EQ(UpperCaseName("\x83\x61z.dat"), "\x83\x61Z.DAT");
    EXPECT_EQ(UpperCaseName("\xB1" "a"), "\xB1" "A");
}

}  // namespace
}  // namespace zarbel
