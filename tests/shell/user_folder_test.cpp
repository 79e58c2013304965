// The user's data folder: where user-dirs.dirs puts it, and its first
// preparation, which adds the two files only where none are and leaves no
// part of a file behind when it fails.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/user_folder.h"

namespace zarbel::shell::test {
namespace {

namespace fs = std::filesystem;

// The exact bytes expected of a newly made data file: two lines ended by CRLF and no site after
// them.
const std::string kHeader = "QuelmarDat20\r\n0\r\n";
// The literal is split before the C because C is a hex digit: unsplit, it would be read as part of
// the \x83 escape.
const std::string kSample = "[site]\r\n\x83T\x83" "C\x83g\r\nURL\r\n4\r\n5\r\n6\r\n7\r\n[end]\r\n";

// Binary mode keeps CRLF and LF as given. The temporary stream closes at the end of the statement,
// so the bytes are in the file before the next step looks at it.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted, because directory_iterator gives no fixed order. Whatever is in the folder is listed, so
// comparing with an exact list also finds a stray temporary file.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zarbel-user-folder-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top_ = pattern;
        Write(top_ / "sample.tpl", kSample);
    }
    void TearDown() override { fs::remove_all(top_); }
    fs::path top_;
};

// The last usable line wins, a trailing slash is dropped ("/srv/docs/" gives "/srv/docs") and
// escaped quotes are unescaped. A relative, commented-out or unclosed value counts as none and
// falls back to Documents under home.
TEST_F(UserFolderTest, DocumentsFolderFollowsUserDirsDirs) {
    struct Case {
        const char* dirs;  // nullptr: no file
        std::string expected;
    };
    const std::string home = (top_ / "home").string();
    const Case cases[] = {
        {nullptr, home + "/Documents"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home + "/Documents"},
        {"# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/\xE3\x83\x89\xE3\x82\xAD\xE3\x83\xA5\xE3\x83\xA1"
         "\xE3\x83\xB3\xE3\x83\x88\"\n",
         home + "/\xE3\x83\x89\xE3\x82\xAD\xE3\x83\xA5\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", home + "/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", home + "/b"},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", home + "/Documents"},
        {"#XDG_DOCUMENTS_DIR=\"$HOME/no\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", home + "/Documents"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the one without a file does not read the file of an
        // earlier case.
        fs::remove_all(top_ / "config");
        fs::create_directories(top_ / "config");
        if (c.dirs) Write(top_ / "config" / "user-dirs.dirs", c.dirs);
        EXPECT_EQ(DocumentsFolder(home, (top_ / "config").string()), c.expected) << (c.dirs ? c.dirs : "(none)");
    }
    // Without XDG_CONFIG_HOME the file is the one in ~/.config.
    fs::create_directories(top_ / "home" / ".config");
    Write(top_ / "home" / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(DocumentsFolder(home, ""), home + "/Docs");
    // A relative configuration folder is ignored just as an empty one is: the file under home's
    // .config answers again.
    EXPECT_EQ(DocumentsFolder(home, "relative/config"), home + "/Docs");
}

TEST_F(UserFolderTest, AFreshFolderGetsTheSampleAndABareDataFileAndNothingElse) {
    // Neither home nor Documents exists yet, so the call has to make the whole path.
    const fs::path folder = top_ / "home" / "Documents" / "Zarbel";
    ASSERT_TRUE(PrepareUserFolder(folder.string(), (top_ / "sample.tpl").string()));
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"default.tpl", "zarbel.dat"}));
    EXPECT_EQ(Read(folder / "default.tpl"), kSample);
    EXPECT_EQ(Read(folder / "zarbel.dat"), kHeader);
    // Again: nothing changes.
    Write(folder / "zarbel.dat", kHeader + "[site]\r\n");
    // The data file now holds more than the bare header, so rewriting it would lose the extra line
    // and show below.
    ASSERT_TRUE(PrepareUserFolder(folder.string(), (top_ / "sample.tpl").string()));
    EXPECT_EQ(Read(folder / "zarbel.dat"), kHeader + "[site]\r\n");
}

TEST_F(UserFolderTest, AnythingUnderEitherNameStays) {
    const fs::path folder = top_ / "Zarbel";
    fs::create_directories(folder / "zarbel.dat");  // a folder of that name
    Write(folder / "default.tpl", "mine\n");
    fs::create_symlink("nowhere", folder / "other");
    ASSERT_TRUE(PrepareUserFolder(folder.string(), (top_ / "sample.tpl").string()));
    EXPECT_EQ(Read(folder / "default.tpl"), "mine\n");
    EXPECT_TRUE(fs::is_directory(folder / "zarbel.dat"));

    // A dangling link is someone's name too: it is not written through.
    const fs::path linked = top_ / "linked";
    fs::create_directories(linked);
    fs::create_symlink(top_ / "target.tpl", linked / "default.tpl");
    ASSERT_TRUE(PrepareUserFolder(linked.string(), (top_ / "sample.tpl").string()));
    // exists follows links, so false means that nothing was created at the link's target. Names
    // lists the link itself, which is why default.tpl still appears below.
    EXPECT_FALSE(fs::exists(top_ / "target.tpl"));
    EXPECT_EQ(Names(linked), (std::vector<std::string>{"default.tpl", "zarbel.dat"}));
}

// A missing sample is no failure, unlike one that is there but cannot be read, as in the next
// test.
TEST_F(UserFolderTest, WithoutAnInstalledSampleOnlyTheDataFileIsMade) {
    const fs::path folder = top_ / "Zarbel";
    ASSERT_TRUE(PrepareUserFolder(folder.string(), (top_ / "missing.tpl").string()));
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"zarbel.dat"}));
}

TEST_F(UserFolderTest, FailuresAreReportedAndLeaveNoPartOfAFile) {
    // The sample cannot be read (a folder): no default.tpl, no stray copy.
    fs::create_directories(top_ / "unreadable.tpl");
    const fs::path folder = top_ / "Zarbel";
    EXPECT_FALSE(PrepareUserFolder(folder.string(), (top_ / "unreadable.tpl").string()));
    // The data file is absent too, although only the sample failed. The folder itself must exist
    // here, since Names throws for a missing one.
    EXPECT_TRUE(Names(folder).empty());

    // A file stands where a folder of the path should be.
    Write(top_ / "plain", "x");
    EXPECT_FALSE(PrepareUserFolder((top_ / "plain" / "Zarbel").string(), (top_ / "sample.tpl").string()));

    // A folder that cannot be written: run as another user, since root writes anyway.
    if (geteuid() == 0) {
        const fs::path locked = top_ / "locked";
        fs::create_directories(locked);
        // mkdtemp makes the top folder for its owner alone. Without this the child could not even
        // reach the locked folder, and the call would fail for the wrong reason.
        fs::permissions(top_, fs::perms::all);
        fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        // Only a child gives up root, since that cannot be undone and TearDown still needs the
        // rights.
        const pid_t child = fork();
        if (child == 0) {
            // The group goes first: once the user has changed, the process may no longer change
            // its group. Status 3 keeps a failed switch apart from the 1 that the test expects.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            _exit(PrepareUserFolder(locked.string(), (top_ / "sample.tpl").string()) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_TRUE(Names(locked).empty());
    }
}

}  // namespace
}  // namespace zarbel::shell::test
