// The conversion tables for long texts against iconv itself, which the
// shorter texts still go through: the same bytes, the same failures.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/system/code_page.h"
#include "core/system/code_page_tables.h"

namespace zarbel::system {
namespace {

// Bytes chosen where the conversions have their edges: lead and trail bytes,
// half-width katakana, UTF-8 leads of every length and stray continuations.
std::string RandomText(std::mt19937& random, bool utf8Like) {
    static const unsigned char kEdges[] = {0x00, 0x0A, 0x1A, 0x3F, 0x40, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x82,
                                           0x9F, 0xA0, 0xA1, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE3, 0xED,
                                           0xEF, 0xF0, 0xF4, 0xF5, 0xFC, 0xFD, 0xFF};
    static const char* const kUtf8[] = {"あ", "表", "ソ", "～", "￥", "¥", "‾", "—", "−", "〜", "ｱ", "①", "😀", "é", "\xED\xA0\x80"};
    std::string text;
    // Mostly short texts, some long enough for the tables' block copies.
    const std::size_t pieces = random() % 8 == 0 ? random() % 3000 : random() % 24;
    for (std::size_t i = 0; i < pieces; ++i) {
        const unsigned kind = random() % 4;
        if (kind == 0) {
            text.push_back(static_cast<char>(kEdges[random() % sizeof kEdges]));
        } else if (kind == 1) {
            text.push_back(static_cast<char>(random() % 256));
        } else if (kind == 2 && utf8Like) {
            text += kUtf8[random() % (sizeof kUtf8 / sizeof *kUtf8)];
        } else {
            text.push_back(static_cast<char>('a' + random() % 26));
        }
    }
    return text;
}

TEST(CodePageTables, AgreeWithIconvOnEdgeBytes) {
    std::mt19937 random(932);
    for (int round = 0; round < 100000; ++round) {
        const bool utf8Like = round % 2 == 0;
        const std::string text = RandomText(random, utf8Like);
        // Below the size that switches to the tables, the public functions
        // ask iconv.
        ASSERT_EQ(TableCp932ToUtf8(text, false), Cp932ToUtf8(text)) << ::testing::PrintToString(text);
        ASSERT_EQ(TableCp932ToUtf8(text, true).value(), Cp932ToUtf8Lossy(text)) << ::testing::PrintToString(text);
        ASSERT_EQ(TableUtf8ToCp932(text, false), Utf8ToCp932(text)) << ::testing::PrintToString(text);
        ASSERT_EQ(TableUtf8ToCp932(text, true).value(), Utf8ToCp932Lossy(text)) << ::testing::PrintToString(text);
    }
}

TEST(CodePageTables, EveryDoubleByteCharacterRoundTripsAsIconvDoes) {
    std::string all;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (lead > 0x9F && lead < 0xE0) continue;
            const std::string one{static_cast<char>(lead), static_cast<char>(trail)};
            const auto utf8 = Cp932ToUtf8(one);
            ASSERT_EQ(TableCp932ToUtf8(one, false), utf8);
            if (!utf8) continue;
            ASSERT_EQ(TableUtf8ToCp932(*utf8, false), Utf8ToCp932(*utf8));
            all += one;
        }
    // A long text takes the table path through the public functions.
    std::string text;
    while (text.size() < (2u << 20)) text += all + "ascii run\n";
    const auto utf8 = Cp932ToUtf8(text);
    ASSERT_TRUE(utf8.has_value());
    std::string expected;
    for (std::size_t at = 0; at < text.size(); at += 1 << 16)
        expected += Cp932ToUtf8(std::string_view(text).substr(at, 1 << 16)).value();
    EXPECT_EQ(*utf8, expected);
    EXPECT_EQ(Utf8ToCp932(*utf8), Utf8ToCp932(expected));
}

}  // namespace
}  // namespace zarbel::system
