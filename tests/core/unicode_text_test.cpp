// UTF-8 text from the window system against its code page 932 form.
#include "core/unicode_text.h"

#include <gtest/gtest.h>

namespace zarbel {
namespace {

TEST(UnicodeText, FirstCharacterWithoutACodePage932FormIsFound) {
    const std::string longPrefix(10000, 'a');
    const struct {
        std::string text;
        std::optional<char32_t> missing;
    } cases[] = {
        {"", std::nullopt},
        {"http://a/ \xE6\x97\xA5\xE6\x9C\xAC", std::nullopt},  // 日本
#ifdef _WIN32
        // The system's table gives 0x81 0x60 to U+FF5E alone, and best fit is off.
        {"\xE3\x80\x9C", U'\u301C'},
#else
        {"\xE3\x80\x9C", std::nullopt},  // the wave dash: 0x81 0x60, as U+FF5E
#endif
        {"caf\xC3\xA9/\xF0\x9F\x98\x80", U'\u00E9'},
        {"x\xF0\x9F\x98\x80", U'\U0001F600'},
        {"ab\xFF", U'\uFFFD'},                     // not UTF-8
        {longPrefix + "\xC3\xA9", U'\u00E9'},      // past the first piece
    };
    for (const auto& c : cases) EXPECT_EQ(FirstCharWithoutCp932Form(c.text), c.missing) << c.text.substr(0, 20);
}

TEST(UnicodeText, TheMessageShowsTheCharacterAndItsCodePoint) {
    // Shift-JISで表せない文字 ... は使えません.
    const std::string words = "Shift-JIS\xE3\x81\xA7\xE8\xA1\xA8\xE3\x81\x9B\xE3\x81\xAA\xE3\x81\x84\xE6\x96\x87\xE5\xAD\x97";
    const std::string end = "\xE3\x81\xAF\xE4\xBD\xBF\xE3\x81\x88\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93.";
    const std::string open = "\xE3\x80\x8C", close = "\xE3\x80\x8D";  // 「 」
    const struct {
        char32_t character;
        std::string named;
    } cases[] = {
        {U'\u00E9', open + "\xC3\xA9" + close + "(U+00E9)"},
        {U'\u20AC', open + "\xE2\x82\xAC" + close + "(U+20AC)"},
        {U'\U0001F600', open + "\xF0\x9F\x98\x80" + close + "(U+1F600)"},
        // By code point alone: a mark that would join the bracket, controls
        // that would turn the words around or break them, an invalid byte.
        {U'\u0301', "(U+0301)"},
        {U'\u202E', "(U+202E)"},
        {U'\u0085', "(U+0085)"},
        {U'\uFFFD', "(U+FFFD)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoCp932FormMessageUtf8(c.character), words + c.named + end) << static_cast<unsigned>(c.character);
}

TEST(UnicodeText, AProposalKeepsCharactersWithoutAFormWhereTheyStood) {
    const std::string pad(5000, 'x');
    const struct {
        std::optional<std::string> text;
        std::optional<std::string> url, name;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {"caf\xC3\xA9", std::nullopt, std::nullopt},
        {"http://example.com/caf\xC3\xA9/\xF0\x9F\x98\x80", "http://example.com/caf\xC3\xA9/\xF0\x9F\x98\x80",
         "http---example.com-caf\xC3\xA9-\xF0\x9F\x98\x80"},
        // A "?" typed stays a forbidden character; one standing in for a
        // character without a form does not.
        {" \xC3\xA9 http://a/?\xE6\x97\xA5\r\n", "\xC3\xA9 http://a/?\xE6\x97\xA5", "\xC3\xA9 http---a--\xE6\x97\xA5"},
        {"http://a/" + pad + "\xC3\xA9" + pad, "http://a/" + pad + "\xC3\xA9" + pad,
         "http---a-" + pad + "\xC3\xA9" + pad},
        // Every character has a form: the same as the code page 932 proposal.
        {"see http://a/\xE6\x97\xA5", "see http://a/\xE6\x97\xA5", "see http---a-\xE6\x97\xA5"},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> view;
        if (c.text) view = *c.text;
        const auto proposal = ProposeSiteUtf8(view);
        ASSERT_EQ(proposal.has_value(), c.url.has_value()) << c.text.value_or("(none)").substr(0, 30);
        if (!proposal) continue;
        EXPECT_EQ(proposal->Url, *c.url);
        EXPECT_EQ(proposal->SiteName, *c.name);
    }
}

TEST(UnicodeText, EachLineBreakBecomesOneBlank) {
    EXPECT_EQ(LineBreaksAsBlanks("a\r\nb\rc\nd\r\n\r\ne\n"), "a b c d  e ");
    EXPECT_EQ(LineBreaksAsBlanks("\r"), " ");
    EXPECT_EQ(LineBreaksAsBlanks("plain"), "plain");
}

}  // namespace
}  // namespace zarbel
