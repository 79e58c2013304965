#include "core/system/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace zarbel::system {
namespace {

TEST(CodePage, ConvertsBothWays) {
    const struct {
        std::string cp932, utf8;
    } cases[] = {
        {"abc /\\~", "abc /\\~"},
        {"\x81\x60", "\xEF\xBD\x9E"},      // ～ is the full-width tilde
        {"\x83\x5C\x95\x5C", "\xE3\x82\xBD\xE8\xA1\xA8"},  // ソ表
        {"\xB1", "\xEF\xBD\xB1"},          // half-width ｱ
        {"\x81\x40", "\xE3\x80\x80"},      // ideographic space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(Utf8ToCp932Lossy(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(Cp932ToUtf8Lossy(c.cp932), c.utf8) << c.utf8;
    }
}

TEST(CodePage, TextWithoutAFormFailsOrBecomesReplacement) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8ToCp932("a" + emoji + "b"), std::nullopt);
    EXPECT_EQ(Utf8ToCp932Lossy("a" + emoji + "b" + emoji), "a?b?");
    EXPECT_EQ(Utf8ToCp932("\xFF"), std::nullopt);
    EXPECT_EQ(Utf8ToCp932Lossy("x\xFFy"), "x?y");
    EXPECT_EQ(Utf8ToCp932Lossy("x\xE3\x82"), "x?");  // cut inside a character

    // no best fit: é does not become e, nor € "?"
    EXPECT_EQ(Utf8ToCp932("caf\xC3\xA9"), std::nullopt);
    EXPECT_EQ(Utf8ToCp932("\xE2\x82\xAC"), std::nullopt);
    EXPECT_EQ(Utf8ToCp932Lossy("\xC3\xA9\xE2\x82\xAC" + emoji), "???");

    EXPECT_EQ(Cp932ToUtf8("a\x83"), std::nullopt);  // a lead byte alone
    EXPECT_EQ(Cp932ToUtf8Lossy("a\x83"), "a\xEF\xBF\xBD");
    // a lead byte before a byte that cannot follow it; that byte is read afresh
    EXPECT_EQ(Cp932ToUtf8Lossy("\x83 x\x81"), "\xEF\xBF\xBD x\xEF\xBF\xBD");
}

TEST(CodePage, LongTextsGrowTheirBuffer) {
    std::string cp932, utf8;
    for (int i = 0; i < 5000; ++i) {
        cp932 += "\x95\x5C"
                 "a";
        utf8 += "\xE8\xA1\xA8"
                "a";
    }
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
    EXPECT_EQ(Utf8ToCp932(utf8), cp932);
    EXPECT_EQ(Utf8ToCp932Lossy(utf8 + "\xF0\x9F\x98\x80"), cp932 + "?");
}

}  // namespace
}  // namespace zarbel::system
