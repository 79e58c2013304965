// The site name from the 16-byte and the 32-byte paths, on texts long enough
// for both and rich in lead bytes and forbidden characters: the same bytes.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/site_proposal.h"

namespace zarbel_narrow {
std::string DeriveSiteName(std::string_view text);
}

namespace {

TEST(SiteNamePaths, BothPathsGiveTheSameName) {
    static const unsigned char kBytes[] = {'/', '+', '*', '?', '\\', ':', '<', '>', 0x81, 0x9F, 0xE0, 0xFC,
                                           0x80, 0xA0, 0xFD, 0x5C,  'a', ' ', 0x83, 0x40, 0x7E, 0x2F};
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 9000, ' ');
        for (char& c : text)
            c = static_cast<char>(random() % 3 == 0 ? random() % 256 : kBytes[random() % sizeof kBytes]);
        ASSERT_EQ(zarbel::DeriveSiteName(text), zarbel_narrow::DeriveSiteName(text)) << "round " << round;
    }
}

}  // namespace
