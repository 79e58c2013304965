/*
 * Checks how a folder's data files and templates are listed, how one entry of each list is chosen
 * as the default, and how both come together in a catalogue of the current directory. The fixture
 * makes a fresh folder current before each test, and BuildFolderCatalogue takes no argument, so a
 * test that needs another folder must enter it first. Expected lists are sorted and in code page
 * 932, while the POSIX tests create their files under UTF-8 names. The last tests pass the
 * catalogue's WorkFolder on to AddSiteEntry and ResetDataFile, to show that these reach the same
 * folder.
 */
#include "core/folder_catalogue.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_file_header.h"
#include "core/entry_writer.h"
#include "core/system/files.h"
#include "tests/support/temp_folder.h"

namespace zarbel {
namespace {

using Names = std::vector<std::string>;

class FolderCatalogueTest : public testing::TempFolderTest {
protected:
    // Only the names matter to the listing, so the files are empty. The order given here has no
    // effect on the expected lists, which are sorted.
    static void Touch(const Names& names) {
        for (const auto& name : names) Write(name, "");
    }
};

TEST_F(FolderCatalogueTest, MatchesTheExtensionInAnyCaseWhateverComesBefore) {
    // "dat" and "adat" lack the dot, and "notes.dat.bak" has the extension in the wrong place.
    // Windows drops a trailing dot, so there "a.dat." is the same file as "a.dat" and the expected
    // list still holds.
    Touch({"a.dat", "NOTES.DAT", "a.b.dat", "x.Dat", "notes.dat.bak", "dat", "adat", "a.dat.", "t.tpl", "U.TpL"});
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), (Names{"a.b.dat", "a.dat", "NOTES.DAT", "x.Dat"}));
    EXPECT_EQ(ListFolderFiles(Folder(), "*.tpl"), (Names{"t.tpl", "U.TpL"}));
}

#ifndef _WIN32
TEST_F(FolderCatalogueTest, SkipsDirectoriesAndHiddenEntriesButListsReadOnlyFiles) {
    Touch({"f.dat", ".h.dat", "r.dat"});
    chmod("r.dat", 0444);
    std::filesystem::create_directory("x.dat");
    // Two links with a matching name: what they point to decides. linked.dat leads to a directory
    // and is left out, g.dat leads to a file and is listed.
    std::filesystem::create_directory_symlink("x.dat", "linked.dat");
    std::filesystem::create_symlink("f.dat", "g.dat");
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), (Names{"f.dat", "g.dat", "r.dat"}));
}

TEST_F(FolderCatalogueTest, ListsAsTheTargetsDirectoryDoes) {
    // a-z count as A-Z; names equal that way go by their bytes. The second
    // byte of a double-byte character is no letter: コ (0x83 0x52) comes
    // before ヂ (0x83 0x61).
    Touch({"_x.dat", "b.dat", "ab.dat", "B.dat", "AB.dat", "a.dat", "\xE3\x83\x82.dat", "\xE3\x82\xB3.dat"});
    // Folding to upper case puts "_" (0x5F) after "B" (0x42); folding to lower case would put it
    // first. If the second byte 0x61 were folded to 0x41 as a letter, ヂ would wrongly come before
    // コ (0x52).
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"),
              (Names{"a.dat", "AB.dat", "ab.dat", "B.dat", "b.dat", "_x.dat", "\x83\x52.dat", "\x83\x61.dat"}));
}

TEST_F(FolderCatalogueTest, GivesNamesInCodePage932AndLeavesOutNamesWithoutOne) {
    Touch({"\xE8\xA1\xA8.dat",            // 表: listed as 0x95 0x5C
           "\xF0\x9F\x98\x80.dat",        // no code page 932 form
           "\xFF.dat",                    // not UTF-8
           "a\nb.dat", "c\rd.dat"});
    // Of the five files one is left. Names with a line break are dropped as well, although code
    // page 932 can hold them.
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), (Names{"\x95\x5C.dat"}));
}
#endif

// A missing folder and a plain file in place of one both give an empty list, so a caller cannot
// tell them from a folder without matches.
TEST_F(FolderCatalogueTest, AFolderThatCannotBeSearchedGivesAnEmptyList) {
    EXPECT_TRUE(ListFolderFiles(Folder() + "/missing", "*.dat").empty());
    Write("plain", "");
    EXPECT_TRUE(ListFolderFiles(Folder() + "/plain", "*.dat").empty());
}

TEST(ChooseDefaultEntry, PrefersInOrderTakesTheLastMatchElseTheFirstEntry) {
    // The rows below hold references to these two vectors, so they must be declared first and
    // outlive the table.
    const std::vector<std::string_view> data = {"ZARBEL.DAT", "QUELMAR.DAT"};
    const std::vector<std::string_view> templates = {"DEFAULT.TPL"};
    const struct {
        Names names;
        const std::vector<std::string_view>& preferred;
        std::int32_t choice;
    } cases[] = {
        {{}, data, -1},
        {{}, templates, -1},
        {{"zarbel.dat"}, data, 0},
        {{"Zarbel.dat", "QUELMAR.DAT"}, data, 0},
        {{"QUELMAR.DAT", "Zarbel.dat"}, data, 1},
        {{"a.dat", "QUELMAR.DAT"}, data, 1},
        {{"quelmar.dat", "a.dat"}, data, 0},
        {{"a.dat", "b.dat"}, data, 0},
        {{"ZARBEL.DAT", "a.dat", "zarbel.dat", "b.dat"}, data, 2},
        {{"zarbel.dat.dat", "xzarbel.dat", "b.dat"}, data, 0},
        {{"a.tpl", "Default.tpl"}, templates, 1},
        {{"Default.tpl", "a.tpl"}, templates, 0},
        {{"a.tpl", "zarbel.dat", "b.tpl"}, templates, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseDefaultEntry(c.names, c.preferred), c.choice) << ::testing::PrintToString(c.names);
}

TEST_F(FolderCatalogueTest, BuildsBothListsWithTheirChoices) {
    FolderCatalogue empty = BuildFolderCatalogue();
    EXPECT_EQ(empty.WorkFolder, Folder());
    EXPECT_TRUE(empty.DataFileNames.empty());
    EXPECT_EQ(empty.DataFileChoice, -1);
    EXPECT_TRUE(empty.TemplateNames.empty());
    EXPECT_EQ(empty.TemplateChoice, -1);

    Touch({"QUELMAR.DAT", "zarbel.dat", "a.dat", "Default.tpl", "a.tpl", "quelmar.tpl"});
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    EXPECT_EQ(catalogue.DataFileNames, (Names{"a.dat", "QUELMAR.DAT", "zarbel.dat"}));
    // zarbel.dat is chosen over QUELMAR.DAT although it is listed after it. The index counts in
    // the sorted list, not in the order the files were created.
    EXPECT_EQ(catalogue.DataFileChoice, 2);
    EXPECT_EQ(catalogue.TemplateNames, (Names{"a.tpl", "Default.tpl", "quelmar.tpl"}));
    EXPECT_EQ(catalogue.TemplateChoice, 1);
}

// Windows' own limit on a current folder stands there.
#ifdef _WIN32
constexpr std::size_t kLongFolder = MAX_PATH - 20;
#else
constexpr std::size_t kLongFolder = 1100;
#endif

TEST_F(FolderCatalogueTest, WorksInAFolderOfAnyLength) {
    std::string path = Folder();
    while (path.size() < kLongFolder) {
        path += system::PathSeparator + std::string(std::min<std::size_t>(100, kLongFolder - path.size()), 'd');
        ASSERT_TRUE(std::filesystem::create_directory(path)) << path;
    }
    // BuildFolderCatalogue looks at the current directory, so the long folder has to be entered.
    // The write below then goes there too.
    std::filesystem::current_path(path);
    Write("zarbel.dat", "");
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    EXPECT_EQ(catalogue.WorkFolder, path);
    EXPECT_EQ(catalogue.DataFileNames, (Names{"zarbel.dat"}));
    EXPECT_EQ(catalogue.DataFileChoice, 0);
}

TEST_F(FolderCatalogueTest, AFolderWithoutACodePage932NameIsStillSearched) {
#ifdef _WIN32
    ASSERT_TRUE(CreateDirectoryW(L"\U0001F600", nullptr));
    ASSERT_TRUE(SetCurrentDirectoryW(L"\U0001F600"));
#else
    const std::string odd = Folder() + "/\xF0\x9F\x98\x80";
    ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);
    ASSERT_EQ(chdir(odd.c_str()), 0);
#endif
    Write("a.dat", "");
    Write("t.tpl", "1\n2\n3\n4\n5\n6\n7\n");
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    EXPECT_EQ(catalogue.DataFileNames, (Names{"a.dat"}));
#ifndef _WIN32
    // A folder whose path has no code page 932 form cannot be named in full, so the file is
    // reached relative to the current directory.
    EXPECT_EQ(zarbel::system::PathInFolder(catalogue.WorkFolder, "a.dat"), "./a.dat");
#endif
    const SiteEntryRequest request{"n", "u", TemplateMode, "t.tpl", "a.dat", "", ""};
    EXPECT_EQ(AddSiteEntry(catalogue.WorkFolder, request), EntryResult::Added);
    EXPECT_EQ(Read("a.dat"), "1\r\nn\r\nu\r\n4\r\n5\r\n6\r\n7\r\n");
}

#ifndef _WIN32
// The window lives long: its folder may be renamed meanwhile, and another
// folder may take the old name. Everything still goes to the folder it
// started in, and nothing to the newcomer.
TEST_F(FolderCatalogueTest, ARenamedWorkingFolderKeepsWorkingAndANewOneOfItsNameIsNeverWritten) {
    const std::string started = Folder() + "/A";
    ASSERT_TRUE(std::filesystem::create_directory(started));
    ASSERT_EQ(chdir(started.c_str()), 0);
    Write("t.tpl", "1\n2\n3\n4\n5\n6\n7\n");
    Write("d.dat", "");
    Write("zarbel.dat", "entries");
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    // The catalogue keeps the folder as a path. After the rename below, that same text names the
    // new folder, so the text alone no longer leads to the right one.
    ASSERT_EQ(catalogue.WorkFolder, started);

    // The process's current directory follows the folder itself, not its name, so it is now B.
    std::filesystem::rename(started, Folder() + "/B");
    ASSERT_TRUE(std::filesystem::create_directory(started));
    for (const char* name : {"t.tpl", "other.dat", "zarbel.dat"}) Write(started + "/" + name, "newcomer");

    // The two folders hold different names on purpose: searching the newcomer would give other.dat
    // and zarbel.dat.
    EXPECT_EQ(ListFolderFiles(catalogue.WorkFolder, "*.dat"), (Names{"d.dat", "zarbel.dat"}));
    const SiteEntryRequest request{"n", "u", TemplateMode, "t.tpl", "d.dat", "", ""};
    EXPECT_EQ(AddSiteEntry(catalogue.WorkFolder, request), EntryResult::Added);
    EXPECT_TRUE(ResetDataFile(catalogue.WorkFolder));
    EXPECT_EQ(Read(Folder() + "/B/d.dat"), "1\r\nn\r\nu\r\n4\r\n5\r\n6\r\n7\r\n");
    EXPECT_EQ(Read(Folder() + "/B/zarbel.dat"), "QuelmarDat20\r\n0\r\n");
    // The newcomer had three files and no d.dat, so an entry that went astray would have made a
    // fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(started), std::filesystem::directory_iterator()), 3);
    for (const char* name : {"t.tpl", "other.dat", "zarbel.dat"}) EXPECT_EQ(Read(started + "/" + name), "newcomer");
}
#endif

}  // namespace
}  // namespace zarbel
