// How a template is read and turned into an entry, byte for byte.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/entry_writer.h"
#include "tests/support/temp_folder.h"

namespace zarbel {
namespace {

using namespace std::string_literals;

// The reading and writing rules written out plainly: CR dropped, the first
// 0x1A ends the text, lines cut at LF or after 1023 bytes, roles applied,
// every LF written as CR LF. Empty when the template is too short.
std::optional<std::string> ModelEntry(const std::string& templateText, const SiteEntryRequest& request) {
    // Starting with one empty line gives lines.back() something to fill from the first byte on;
    // the last element is the line still being read.
    std::vector<std::string> lines(1);
    for (const char byte : templateText) {
        if (byte == '\x1A') break;
        if (byte == '\r') continue;
        lines.back() += byte;
        // The LF counts towards the 1023 bytes: 1022 bytes and an LF are one line, while 1023
        // bytes close a line and the LF after them becomes the next one.
        if (byte == '\n' || lines.back().size() == 1023) lines.emplace_back();
    }
    // A text that ends right at a cut leaves an empty line behind; without this, six pieces of
    // 1023 bytes would pass as seven lines.
    if (lines.back().empty()) lines.pop_back();
    if (lines.size() < 7) return std::nullopt;
    const bool range = request.Mode == RangeMode;
    // The whole piece is replaced, so a role line ends in LF even where the template's piece was
    // cut at 1023 bytes and had none.
    lines[1] = request.SiteName + "\n";
    lines[2] = request.Url + "\n";
    if (range) lines[4] = request.StartMarker + "\n";
    if (range) lines[6] = request.EndMarker + "\n";
    std::string entry;
    // Role texts went in after the cutting, so a marker longer than 1023 bytes stays whole.
    for (const auto& line : lines)
        for (const char byte : line) entry += byte == '\n' ? "\r\n" : std::string(1, byte);
    return entry;
}

class TemplateReadingTest : public testing::TempFolderTest {
protected:
    // Adds one entry to a new data file from the template text; the data
    // file's bytes, or the result when it is not Added.
    std::string EntryFrom(const std::string& templateText, EntryMode mode = TemplateMode) {
        // Both template names hold the same text, so a test can switch the mode without caring
        // which of the two the add reads.
        Write("t.tpl", templateText);
        Write("default.tpl", templateText);
        // Otherwise a second call would append to the first one's entry, and the file would no
        // longer be a single entry.
        std::remove("d.dat");
        // The mode stays in request_ after the call, so a ModelEntry call that follows sees the
        // same one.
        request_.Mode = mode;
        const EntryResult result = AddSiteEntry(Folder(), request_);
        if (result != EntryResult::Added) return "result " + std::to_string(static_cast<int>(result));
        return Read("d.dat");
    }

    SiteEntryRequest request_{"S", "U", TemplateMode, "t.tpl", "d.dat", "A", "B"};
};

const std::string kSevenLines = "1\n2\n3\n4\n5\n6\n7\n";
const std::string kSevenEntry = "1\r\nS\r\nU\r\n4\r\n5\r\n6\r\n7\r\n";

// In the 2000-byte case the first line falls into pieces of 1023 and 977 bytes: the second gives
// way to S, t2 to U, and t3 is the first line kept after them. Literals are split after \x1A where
// the hex escape would otherwise take in the characters that follow.
TEST_F(TemplateReadingTest, BuildsTheEntryLineByLine) {
    const std::string a1023(1023, 'a'), x2000(2000, 'x');
    const struct {
        const char* what;
        std::string templateText, entry;
    } cases[] = {
        {"seven lines", kSevenLines, kSevenEntry},
        {"CR LF line ends", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", kSevenEntry},
        {"every CR dropped", "1\r\r\n2\n3\n4\nfi\rve\n6\n7\r", "1\r\nS\r\nU\r\n4\r\nfive\r\n6\r\n7"},
        {"lines after the seventh copied, the last without LF", kSevenLines + "8\n\n9",
         kSevenEntry + "8\r\n\r\n9"},
        {"empty and blank lines are lines", "\n\n\n \n\n\n\n", "\r\nS\r\nU\r\n \r\n\r\n\r\n\r\n"},
        {"0x1A ends the template", kSevenLines + "8\n9\n10\n\x1A" "11\n", kSevenEntry + "8\r\n9\r\n10\r\n"},
        {"0x1A inside a role line", "1\n2\n3\n4\n5\n6\n7x\x1Ay\n8\n", "1\r\nS\r\nU\r\n4\r\n5\r\n6\r\n7x"},
        {"0x1A inside a later line", kSevenLines + "8a\x1A" "b\n", kSevenEntry + "8a"},
        {"other control bytes stay", "\x00\x01\n2\n3\n4\n\t5\x7F\n6\n7\n"s,
         "\x00\x01\r\nS\r\nU\r\n4\r\n\t5\x7F\r\n6\r\n7\r\n"s},
        {"1022 bytes and LF are one line", std::string(1022, 'a') + "\n" + kSevenLines.substr(2),
         std::string(1022, 'a') + "\r\nS\r\nU\r\n4\r\n5\r\n6\r\n7\r\n"},
        {"1023 bytes, then the LF alone", a1023 + "\nx\ny\n4\n5\n6\n7\n",
         a1023 + "S\r\nU\r\ny\r\n4\r\n5\r\n6\r\n7\r\n"},
        {"a dropped CR is not counted", std::string(500, 'a') + "\r" + std::string(523, 'a') + "\nx\ny\n4\n5\n6\n7\n",
         a1023 + "S\r\nU\r\ny\r\n4\r\n5\r\n6\r\n7\r\n"},
        {"a first line of 2000 bytes", x2000 + "\nt2\nt3\nt4\nt5\nt6\nt7\n",
         std::string(1023, 'x') + "S\r\nU\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7\r\n"},
        {"one line cut into seven pieces", a1023 + std::string(1023, 'b') + std::string(1023, 'c') +
                                               std::string(1023, 'd') + std::string(1023, 'e') +
                                               std::string(1023, 'f') + "g",
         a1023 + "S\r\nU\r\n" + std::string(1023, 'd') + std::string(1023, 'e') + std::string(1023, 'f') + "g"},
        {"double-byte text copied as it is", "\x83\x5C\n2\n3\n4\n\x95\x5C\n6\n7\n",
         "\x83\x5C\r\nS\r\nU\r\n4\r\n\x95\x5C\r\n6\r\n7\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryFrom(c.templateText), c.entry) << c.what;
        // Holding the model to the same handwritten entries is what lets the large test use it as
        // its reference.
        EXPECT_EQ(ModelEntry(c.templateText, request_), c.entry) << "model: " << c.what;
    }
}

TEST_F(TemplateReadingTest, RangeModeReplacesTheFifthAndSeventhLines) {
    EXPECT_EQ(EntryFrom(kSevenLines + "8\n", RangeMode), "1\r\nS\r\nU\r\n4\r\nA\r\n6\r\nB\r\n8\r\n");
    // An empty marker still replaces its line, which leaves a bare CR LF in the entry.
    request_.StartMarker = request_.EndMarker = "";
    EXPECT_EQ(EntryFrom(kSevenLines, RangeMode), "1\r\nS\r\nU\r\n4\r\n\r\n6\r\n\r\n");
    // markers are ignored in the template mode
    request_.StartMarker = "A";
    EXPECT_EQ(EntryFrom(kSevenLines), kSevenEntry);
}

TEST_F(TemplateReadingTest, AShortTemplateAddsNothing) {
    const std::string tooShort[] = {
        "",
        "1\n2\n3\n4\n5\n6\n",
        "1\n2\n3\n4\n5\n6",
        "\x1A" + kSevenLines,
        "1\n2\n3\n4\n5\n6\n\x1A" "7\n",
        "1\r2\r3\r4\r5\r6\r7\r8\r",
        "\r\r\r\r\r\r\r\r\r",
        std::string(6 * 1023, 'a'),
    };
    for (const auto& text : tooShort) {
        EXPECT_EQ(EntryFrom(text), "result " + std::to_string(static_cast<int>(EntryResult::TemplateTooShort)))
            << ::testing::PrintToString(text);
        // EntryFrom removed d.dat beforehand, so a file found here comes from the refused add.
        EXPECT_FALSE(Exists("d.dat")) << "the data file this add made stays";
    }
}

// Templates of several MiB, with CR, LF and 0x1A placed on and around the
// reader's and the writer's block edges, against the plain model.
TEST_F(TemplateReadingTest, LargeTemplatesStreamAcrossBlockEdges) {
    constexpr std::size_t MiB = 1 << 20;
    // The fixed seed gives the same texts on every run; a generate call added or moved changes the
    // texts made after it.
    std::mt19937 rng(20240601);
    auto generate = [&rng](std::size_t size) {
        std::string text;
        while (text.size() < size) {
            const auto pick = rng() % 100;
            // Nine lines in ten are short; 8 in 100 have 900 to 1199 bytes, on both sides of the
            // 1023-byte cut, and the rest up to 3999.
            const std::size_t length = pick < 90 ? rng() % 60 : pick < 98 ? 900 + rng() % 300 : rng() % 4000;
            for (std::size_t i = 0; i < length; ++i) {
                const auto b = rng() % 50;
                // Neither LF nor 0x1A is made here, so a text ends early only where a case puts
                // the mark.
                text += b == 0 ? '\r' : b == 1 ? '\x83' : b == 2 ? '\x5C' : static_cast<char>('a' + b % 26);
            }
            text += rng() % 3 == 0 ? "\r\n" : "\n";
        }
        // Cuts the overshoot to the exact size, possibly in the middle of a line.
        text.resize(size);
        return text;
    };

    // Block sizes are tuning choices, so every power of two up to 2 MiB is
    // taken as a possible edge.
    std::vector<std::pair<std::string, std::string>> cases;
    cases.emplace_back("several blocks", generate(3 * MiB + 12345));
    // The 10 bytes beyond 2 MiB keep edge + 2 inside the string at the last edge.
    std::string lineEndsOnEdges = generate(2 * MiB + 10);
    for (std::size_t edge = 1 << 10; edge <= 2 * MiB; edge *= 2) {
        lineEndsOnEdges[edge - 1] = '\r';
        lineEndsOnEdges[edge] = '\n';
        // A second LF two bytes on makes a line of at most one byte just behind the edge.
        lineEndsOnEdges[edge + 2] = '\n';
    }
    cases.emplace_back("CR LF split by an edge", lineEndsOnEdges);
    for (std::size_t edge = 1 << 12; edge <= MiB; edge *= 4) {
        // The 100 bytes past the edge are what a reader that misses the 0x1A would wrongly copy.
        std::string text = generate(edge + 100);
        cases.emplace_back("just under " + std::to_string(edge), text.substr(0, edge - 1));
        cases.emplace_back("just over " + std::to_string(edge), text.substr(0, edge + 1));
        text[edge] = '\x1A';
        cases.emplace_back("0x1A first after " + std::to_string(edge), text);
        // The case above holds its own copy, so the text can be changed for the next one.
        text[edge] = 'a';
        text[edge - 1] = '\x1A';
        cases.emplace_back("0x1A last before " + std::to_string(edge), text);
    }
    // The seven lines start three bytes before 1 MiB: "1", LF and "2" lie before the edge, and the
    // second line's LF is the first byte after it.
    cases.emplace_back("role lines behind a block of CRs", std::string(MiB - 3, '\r') + kSevenLines + generate(MiB));
    cases.emplace_back("only line ends", std::string(MiB + 7, '\n'));

    // Longer than a template line may be, to show in range mode that markers are not cut.
    request_.StartMarker = std::string(3000, 'm');
    for (const auto& [what, text] : cases) {
        for (const EntryMode mode : {TemplateMode, RangeMode}) {
            request_.Mode = mode;
            const auto model = ModelEntry(text, request_);
            ASSERT_TRUE(model) << what;
            const std::string entry = EntryFrom(text, mode);
            EXPECT_EQ(entry.size(), model->size()) << what;
            // Compared as a bool, so that a failure does not print megabytes of text.
            EXPECT_TRUE(entry == *model) << what << " in mode " << static_cast<int>(mode);
        }
    }
}

TEST_F(TemplateReadingTest, AnEntryWithoutAFinalLineEndIsContinuedByTheNext) {
    Write("t.tpl", "1\n2\n3\n4\n5\n6\n7");
    Write("d.dat", "QuelmarDat20\r\n0\r\n");
    // Called directly, since EntryFrom would remove d.dat between the two adds.
    ASSERT_EQ(AddSiteEntry(Folder(), request_), EntryResult::Added);
    ASSERT_EQ(AddSiteEntry(Folder(), request_), EntryResult::Added);
    // The "71" is the first entry's last line run together with the second entry's first.
    EXPECT_EQ(Read("d.dat"), "QuelmarDat20\r\n0\r\n1\r\nS\r\nU\r\n4\r\n5\r\n6\r\n71\r\nS\r\nU\r\n4\r\n5\r\n6\r\n7");
}

}  // namespace
}  // namespace zarbel
