/*
 * Checks that a reset leaves zarbel.dat holding exactly the header bytes, and that it returns
 * false when the file cannot be written. The fixture tests put a starting state in the folder,
 * call ResetDataFile on it and read the bytes back. One goes on to AddSiteEntry, since entries are
 * appended straight after the header. The failures are provoked per platform: a sharing lock on
 * Windows, a user without rights and a full device elsewhere, and on both a directory under the
 * file's name.
 */
#include "core/data_file_header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/entry_writer.h"
#include "core/folder_catalogue.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "tests/support/child_process.h"
#endif

namespace zarbel {
namespace {

// Twelve characters, CR LF, one digit, CR LF: 12 + 2 + 1 + 2 = 17 bytes.
const std::string kHeader = "\x51\x75\x65\x6C\x6D\x61\x72\x44\x61\x74\x32\x30\x0D\x0A\x30\x0D\x0A";

using DataFileHeaderTest = testing::TempFolderTest;

TEST(ResetMessages, AreTheTextsShown) {
    // zarbel.dat を初期化しました.
    EXPECT_EQ(ResetDoneMessage, "zarbel.dat \x82\xF0\x8F\x89\x8A\xFA\x89\xBB\x82\xB5\x82\xDC\x82\xB5\x82\xBD.");
    // zarbel.dat が書けませんでした.
    EXPECT_EQ(ResetFailedMessage, "zarbel.dat \x82\xAA\x8F\x91\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD.");
}

TEST_F(DataFileHeaderTest, ResetLeavesTheSeventeenHeaderBytesAndNothingElse) {
    ASSERT_EQ(kHeader.size(), 17u);
    Write("a.dat", "other");
    ASSERT_TRUE(ResetDataFile(Folder()));
    EXPECT_EQ(Read("zarbel.dat"), kHeader);
    // Far longer than the header, so any old bytes left behind it would show.
    Write("zarbel.dat", kHeader + "entries\r\n" + std::string(100000, 'x'));
    ASSERT_TRUE(ResetDataFile(Folder()));
    // A reset of an already reset file must give 17 bytes again, not 34.
    ASSERT_TRUE(ResetDataFile(Folder()));
    EXPECT_EQ(Read("zarbel.dat"), kHeader);
    EXPECT_EQ(Read("a.dat"), "other");
}

TEST_F(DataFileHeaderTest, AnEntryFollowsTheHeaderDirectly) {
    Write("t.tpl", "1\n2\n3\n4\n5\n6\n7\n");
    ASSERT_TRUE(ResetDataFile(Folder()));
    const SiteEntryRequest request{"S", "U", TemplateMode, "t.tpl", "zarbel.dat", "", ""};
    ASSERT_EQ(AddSiteEntry(Folder(), request), EntryResult::Added);
    EXPECT_EQ(Read("zarbel.dat"), kHeader + "1\r\nS\r\nU\r\n4\r\n5\r\n6\r\n7\r\n");
}

#ifdef _WIN32
// Names ignore case on Windows: the file keeps its name and gets the header.
TEST_F(DataFileHeaderTest, ResetRewritesAnExistingZarbelDatInAnyCase) {
    Write("ZARBEL.DAT", "old entries");
    ASSERT_TRUE(ResetDataFile(Folder()));
    EXPECT_EQ(Read("ZARBEL.DAT"), kHeader);
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), std::vector<std::string>{"ZARBEL.DAT"});
}

// Another program that holds the file open and lets nobody write it.
TEST_F(DataFileHeaderTest, AFileThatCannotBeWrittenIsReportedAndKeepsItsContent) {
    Write("zarbel.dat", "kept");
    // Sharing only reads makes any other open for writing fail until the handle is closed.
    HANDLE held = CreateFileA("zarbel.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ResetDataFile(Folder()));
    CloseHandle(held);
    EXPECT_EQ(Read("zarbel.dat"), "kept");
    std::filesystem::remove("zarbel.dat");

    std::filesystem::create_directory("zarbel.dat");
    EXPECT_FALSE(ResetDataFile(Folder()));
}
#else
TEST_F(DataFileHeaderTest, AFileThatCannotBeWrittenIsReportedAndKeepsItsContent) {
    if (geteuid() != 0) GTEST_SKIP() << "dropping to nobody needs root";
    // root's file, and a folder nobody may make files in
    Write("zarbel.dat", "kept");
    // The child's result is inverted: 0 means the reset was refused, 1 that it succeeded. A failed
    // change of user gives 99, so it cannot pass for a refusal.
    EXPECT_EQ(testing::RunAsNobody([this] { return ResetDataFile(Folder()) ? 1 : 0; }), 0);
    EXPECT_EQ(Read("zarbel.dat"), "kept");
    std::remove("zarbel.dat");
    EXPECT_EQ(testing::RunAsNobody([this] { return ResetDataFile(Folder()) ? 1 : 0; }), 0);
    EXPECT_FALSE(Exists("zarbel.dat"));

    std::filesystem::create_directory("zarbel.dat");
    // Only the child gave up root; here even root cannot write to a directory.
    EXPECT_FALSE(ResetDataFile(Folder()));
    std::filesystem::remove("zarbel.dat");

    // the open succeeds, the write does not
    std::filesystem::create_symlink("/dev/full", "zarbel.dat");
    // Writes to /dev/full fail with ENOSPC, for root too.
    EXPECT_FALSE(ResetDataFile(Folder()));
}
#endif

}  // namespace
}  // namespace zarbel
