#include "core/site_proposal.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text.h"

namespace zarbel {
namespace {

using namespace std::string_literals;

TEST(ProposeSite, NeedsHttpOnACharacterBoundary) {
    const struct {
        std::string text;
        bool proposed;
        std::string url, siteName;
    } cases[] = {
        {"", false, "", ""},
        {"https://a/", false, "", ""},
        {"HTTP://A/", false, "", ""},
        {"http:/a", false, "", ""},
        {"http://a/b?c=d", true, "http://a/b?c=d", "http---a-b-c=d"},
        {"see http://a/", true, "see http://a/", "see http---a-"},
        {"http://", true, "http://", "http---"},
        {"<http://a/>", true, "<http://a/>", "-http---a--"},
        {"/+*?\\:<>http://", true, "/+*?\\:<>http://", "--------http---"},
        {"  http://a/\r\n", true, "http://a/", "http---a-"},
        {"http://a\r\nb c", true, "http://a\r\nb c", "http---a\r\nb c"},
        // the ideographic space is not trimmed
        {"\x81\x40http://a/\x81\x40", true, "\x81\x40http://a/\x81\x40", "\x81\x40http---a-\x81\x40"},
        // ソ keeps its second byte 0x5C; a "\" of its own after 表 does not
        {"\x83\x5Chttp://a", true, "\x83\x5Chttp://a", "\x83\x5Chttp---a"},
        {"\x95\x5C\\http://a", true, "\x95\x5C\\http://a", "\x95\x5C-http---a"},
        // the only "h" is the second byte of Ｉ
        {"\x82http://a", false, "", ""},
        {"\x82http://a http://b", true, "\x82http://a http://b", "\x82http---a http---b"},
        // two double-byte characters end right before the "h"
        {"\x82\x82\x82\x81http://", true, "\x82\x82\x82\x81http://", "\x82\x82\x82\x81http---"},
        {"\x82\x82\x82http://", false, "", ""},
        // half-width kana and ASCII are single bytes
        {"\xB1http://", true, "\xB1http://", "\xB1http---"},
        {"\x82" "Ahttp://", true, "\x82" "Ahttp://", "\x82" "Ahttp---"},
    };
    for (const auto& c : cases) {
        const auto proposal = ProposeSite(std::string_view(c.text));
        ASSERT_EQ(proposal.has_value(), c.proposed) << c.text;
        if (!proposal) continue;
        EXPECT_EQ(proposal->Url, c.url) << c.text;
        EXPECT_EQ(proposal->SiteName, c.siteName) << c.text;
        EXPECT_FALSE(HoldsForbiddenChar(proposal->SiteName)) << c.text;
    }
    EXPECT_FALSE(ProposeSite(std::nullopt));
}

TEST(DeriveSiteName, ReplacesEachForbiddenCharacterAndTrims) {
    const struct {
        std::string text, name;
    } cases[] = {
        {"", ""},
        {" \t ", ""},
        {" a/b ", "a-b"},
        {"/", "-"},
        {"a:b<c>d", "a-b-c-d"},
        {"\x83\x5C\\", "\x83\x5C-"},
        {"\x83/", "\x83/"},  // a lead byte takes the byte after it
        {"a\x83", "a\x83"},
        {"\0/\0"s, "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeriveSiteName(c.text), c.name) << c.text;
}

}  // namespace
}  // namespace zarbel
