// The forbidden-character replacement 16 and 32 bytes at a time, on texts
// rich in lead bytes and forbidden characters: the same bytes and the same
// carry from block to block.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/long_text_scan.h"

namespace zarbel {
namespace {

TEST(SiteNamePaths, WideAndNarrowBlocksGiveTheSameBytes) {
    const ReplaceForbiddenBlocksFn wide = WideReplaceForbiddenBlocks();
    if (wide == nullptr) GTEST_SKIP() << "this processor has no 32-byte path";
    static const unsigned char kBytes[] = {'/', '+', '*', '?', '\\', ':', '<', '>', 0x81, 0x9F, 0xE0, 0xFC,
                                           0x80, 0xA0, 0xFD, 0x5C,  'a', ' ', 0x83, 0x40, 0x7E, 0x2F};
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        std::string text(64 * (1 + random() % 64), ' ');
        for (char& c : text)
            c = static_cast<char>(random() % 3 == 0 ? random() % 256 : kBytes[random() % sizeof kBytes]);
        std::uint64_t carriedNarrow = random() % 2;
        std::uint64_t carriedWide = carriedNarrow;
        std::string narrowOut(text.size(), '\0');
        std::string wideOut(text.size(), '\0');
        const std::size_t narrowTaken = ReplaceForbiddenBlocks16(text.data(), narrowOut.data(), text.size(), carriedNarrow);
        const std::size_t wideTaken = wide(text.data(), wideOut.data(), text.size(), carriedWide);
        ASSERT_EQ(narrowTaken, text.size()) << "round " << round;
        ASSERT_EQ(wideTaken, text.size()) << "round " << round;
        ASSERT_EQ(narrowOut, wideOut) << "round " << round;
        ASSERT_EQ(carriedNarrow, carriedWide) << "round " << round;
    }
}

}  // namespace
}  // namespace zarbel
