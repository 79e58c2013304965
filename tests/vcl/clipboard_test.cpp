/*
 * Tests the clipboard's text in both directions: what this program puts there as code page 932,
 * and what it reads of text set by others.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

TEST(Clipboard, PlainTextIsCodePage932) {
    Clipboard()->SetAsText("http://a/ \x83T\x83\x43\x83g");  // サイト
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(testing::ForeignClipboardText(), "http://a/ サイト");
    EXPECT_EQ(Clipboard()->AsText(), "http://a/ \x83T\x83\x43\x83g");
}

TEST(Clipboard, TextFromOtherProgramsIsConvertedLossilyAndEndsAtAZero) {
    testing::SetForeignClipboardText("a\U0001F600b");
    EXPECT_EQ(Clipboard()->AsText(), "a?b");
    // The length is explicit so that the zero and the tail get in: 9 + 1 + 4 = 14 bytes.
    testing::SetForeignClipboardText(std::string("http://x/\0tail", 14));
    EXPECT_EQ(Clipboard()->AsText(), "http://x/");
}

TEST(Clipboard, Utf8TextKeepsWhatCodePage932LacksAndEndsAtAZero) {
    // Twelve bytes take the ten of the text, the zero and one letter of the tail.
    testing::SetForeignClipboardText(std::string("caf\xC3\xA9 \U0001F600\0tail", 12));
    EXPECT_EQ(Clipboard()->AsUtf8Text(), "caf\xC3\xA9 \U0001F600");
    Clipboard()->Clear();
    EXPECT_EQ(Clipboard()->AsUtf8Text(), "");
}

TEST(Clipboard, NoTextMeansNoTextFormat) {
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "");
    EXPECT_FALSE(Clipboard()->HasFormat(2));
}

}  // namespace
}  // namespace vcl::test
