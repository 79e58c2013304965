/*
 * Checks in three layers how a companion program is found and started: the Windows rules as string
 * work over an invented set of files, the POSIX search over real temporary folders, and real
 * process starts. The last two layers share a fixture with work, bin1 and bin2 folders. The start
 * fixture also changes the current directory and PATH of the test process, since
 * StartCompanionProgram takes no arguments, and puts them back afterwards. The started process
 * answers through a record file in the work folder, which the test polls for and then compares key
 * by key.
 */
#include "shell/companion_launch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace zarbel::shell {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// --- The Windows rules, checked as plain string work --------------------

TEST(WindowsCompanionSearch, FoldersAreTheCurrentOneThenPathEntriesWithoutQuotes) {
    EXPECT_EQ(WindowsSearchFolders("C:\\work", "C:\\a;\"C:\\Program Files\\b\";;D:\\c\\;\"\""),
              (Strings{"C:\\work", "C:\\a", "C:\\Program Files\\b", "D:\\c\\"}));
    EXPECT_EQ(WindowsSearchFolders("C:\\", ""), Strings{"C:\\"});

    // A backslash is added only where the folder does not already end in either kind of slash.
    EXPECT_EQ(WindowsPathInFolder("C:\\a", "quelmar.EXE"), "C:\\a\\quelmar.EXE");
    EXPECT_EQ(WindowsPathInFolder("C:\\", "quelmar.EXE"), "C:\\quelmar.EXE");
    EXPECT_EQ(WindowsPathInFolder("C:/a/", "quelmar.EXE"), "C:/a/quelmar.EXE");
    // A bare drive needs the backslash too: C:quelmar.EXE would mean the drive's current
    // directory, not its root.
    EXPECT_EQ(WindowsPathInFolder("C:", "quelmar.EXE"), "C:\\quelmar.EXE");
}

// Runs the Windows search against a set of files that exist.
std::optional<CompanionFile> FindOnWindows(const std::set<std::string>& existing,
                                           const std::string& path) {
    // The lambda stands in for the disk: a file exists when its exact spelling is in the set,
    // whatever kind is asked for. The current folder is C:\w in every case.
    return FindFirstCandidate(WindowsCompanionCandidates(), WindowsSearchFolders("C:\\w", path),
                              WindowsPathInFolder, [&](const std::string& file, CompanionKind) {
                                  return existing.count(file) > 0;
                              });
}

// The order of names outranks the order of folders. In the third row the .BAT in the current
// folder loses to an .EXE in the last PATH folder. The last row shows that a bare name, .COM and
// .sh are not candidates on Windows; its kind is not compared.
TEST(WindowsCompanionSearch, EachNameIsLookedForEverywhereBeforeTheNext) {
    const struct {
        std::set<std::string> existing;
        std::string found;  // empty: nothing
        CompanionKind kind;
    } cases[] = {
        {{"C:\\w\\quelmar.EXE", "C:\\p\\quelmar.EXE"}, "C:\\w\\quelmar.EXE", CompanionKind::Program},
        {{"C:\\p\\quelmar.EXE", "C:\\q\\quelmar.EXE"}, "C:\\p\\quelmar.EXE", CompanionKind::Program},
        {{"C:\\w\\quelmar.BAT", "C:\\q\\quelmar.EXE"}, "C:\\q\\quelmar.EXE", CompanionKind::Program},
        {{"C:\\w\\quelmar.CMD", "C:\\q\\quelmar.BAT"}, "C:\\q\\quelmar.BAT", CompanionKind::Script},
        {{"C:\\w\\quelmar.CMD"}, "C:\\w\\quelmar.CMD", CompanionKind::Script},
        {{"C:\\w\\quelmar", "C:\\w\\quelmar.COM", "C:\\w\\quelmar.sh"}, "", CompanionKind::Program},
    };
    for (const auto& c : cases) {
        const auto found = FindOnWindows(c.existing, "C:\\p;C:\\q");
        if (c.found.empty()) {
            // The message is evaluated only when the check fails, which is when found holds a
            // value to dereference.
            EXPECT_FALSE(found) << found->path;
        } else {
            ASSERT_TRUE(found) << c.found;
            EXPECT_EQ(found->path, c.found);
            EXPECT_EQ(found->kind, c.kind) << c.found;
        }
    }
}

TEST(WindowsCompanionSearch, ProgramsRunDirectlyAndScriptsUnderTheInterpreter) {
    const auto program =
        WindowsCompanionCommand({"C:\\Program Files\\q\\quelmar.EXE", CompanionKind::Program}, std::nullopt);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->program, "C:\\Program Files\\q\\quelmar.EXE");
    // The command line opens with the bare name while the full path travels separately, so the
    // space in Program Files needs no quoting.
    EXPECT_EQ(program->commandLine, "quelmar -fzarbel.dat");

    // The interpreter comes in two spellings: the first names the program to start, the second,
    // free of spaces, opens the command line.
    const CommandInterpreter cmd{"C:\\Windows Files\\cmd.exe", "C:\\WINDOW~1\\cmd.exe"};
    const auto script = WindowsCompanionCommand({"C:\\w\\quelmar.BAT", CompanionKind::Script}, cmd);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->program, "C:\\Windows Files\\cmd.exe");
    EXPECT_EQ(script->commandLine, "C:\\WINDOW~1\\cmd.exe /c quelmar -fzarbel.dat");

    // A script without an interpreter gives no command at all.
    EXPECT_FALSE(WindowsCompanionCommand({"C:\\w\\quelmar.CMD", CompanionKind::Script}, std::nullopt));
}

// --- The POSIX search on real folders ------------------------------------

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"work", "bin1", "bin2"}) fs::create_directory(root_ / folder);
    }

    std::string At(const std::string& relative) const { return (root_ / relative).string(); }

    void MakeFile(const std::string& relative, bool executable, const std::string& content = "") {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its mode is set. Setting the mode explicitly keeps the umask from deciding whether it
        // may run.
        std::ofstream(At(relative), std::ios::binary) << content;
        ::chmod(At(relative).c_str(), executable ? 0755 : 0644);
    }

    // Must stay declared before root_, whose initializer reads it.
    testing::TempFolder folder_{"zarbel-companion-"};
    const fs::path root_ = folder_.Path();
};

using PosixCompanionSearch = ScratchFolder;

enum Entry { Plain, Executable, Folder };

TEST_F(PosixCompanionSearch, EachNameIsLookedForEverywhereBeforeTheNext) {
    const struct {
        const char* what;
        std::map<std::string, Entry> entries;  // relative to the root
        std::string path;                      // "@" stands for the root
        std::string found;                     // relative to the root; empty: nothing
        CompanionKind kind;
    } cases[] = {
        {"nothing anywhere", {}, "@/bin1:@/bin2", "", CompanionKind::Program},
        {"working folder before PATH",
         {{"work/quelmar", Executable}, {"bin1/quelmar", Executable}},
         "@/bin1", "work/quelmar", CompanionKind::Program},
        {"PATH in its order",
         {{"bin2/quelmar", Executable}, {"bin1/quelmar", Executable}},
         "@/bin1:@/bin2", "bin1/quelmar", CompanionKind::Program},
        {"a program in PATH before a script in the working folder",
         {{"work/quelmar.sh", Plain}, {"bin2/quelmar", Executable}},
         "@/bin1:@/bin2", "bin2/quelmar", CompanionKind::Program},
        {"a program that may not run is passed over",
         {{"work/quelmar", Plain}, {"bin2/quelmar", Executable}},
         "@/bin1:@/bin2", "bin2/quelmar", CompanionKind::Program},
        {"only files that may not run", {{"work/quelmar", Plain}, {"bin1/quelmar", Folder}},
         "@/bin1:@/bin2", "", CompanionKind::Program},
        {"a folder is no program; a script needs no execute bit",
         {{"work/quelmar", Folder}, {"bin1/quelmar.sh", Plain}},
         "@/bin1:@/bin2", "bin1/quelmar.sh", CompanionKind::Script},
        {"scripts in the same order",
         {{"bin2/quelmar.sh", Executable}, {"work/quelmar.sh", Plain}},
         "@/bin1:@/bin2", "work/quelmar.sh", CompanionKind::Script},
        {"empty entries and missing folders are passed over",
         {{"bin2/quelmar", Executable}}, "::@/missing::@/bin2:", "bin2/quelmar", CompanionKind::Program},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so each case empties the three folders itself;
        // otherwise files of an earlier case could be found.
        for (const char* folder : {"work", "bin1", "bin2"}) {
            fs::remove_all(At(folder));
            fs::create_directory(At(folder));
        }
        for (const auto& [name, entry] : c.entries) {
            if (entry == Folder)
                fs::create_directory(At(name));
            else
                MakeFile(name, entry == Executable);
        }
        std::string path = c.path;
        // Each pass replaces the first remaining @, so "@/bin1:@/bin2" takes two passes.
        for (std::size_t at; (at = path.find('@')) != std::string::npos;) path.replace(at, 1, root_.string());

        const auto command = FindCompanionProgram(At("work"), path);
        if (c.found.empty()) {
            EXPECT_FALSE(command) << command->program;
        } else if (c.kind == CompanionKind::Program) {
            ASSERT_TRUE(command);
            EXPECT_EQ(command->program, At(c.found));
            EXPECT_EQ(command->arguments, (Strings{"quelmar", "-fzarbel.dat"}));
        } else {
            ASSERT_TRUE(command);
            EXPECT_EQ(command->program, "/bin/sh");
            // The shell gets the script's path as an argument and only reads the file, which is
            // why a plain 0644 script is accepted.
            EXPECT_EQ(command->arguments, (Strings{"/bin/sh", At(c.found), "-fzarbel.dat"}));
        }
    }
}

TEST_F(PosixCompanionSearch, RelativePathEntriesStartAtTheCurrentDirectory) {
    MakeFile("bin2/quelmar", true);
    // The three empty entries are dropped, and ../b is joined to the given folder as text, without
    // resolving the dots.
    EXPECT_EQ(PosixSearchFolders("/w", ":../b::/c/:"), (Strings{"/w", "/w/../b", "/c/"}));
    const auto command = FindCompanionProgram(At("work"), "../bin1:../bin2");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->program, At("work") + "/../bin2/quelmar");
}

// --- The real start ------------------------------------------------------

// Runs StartCompanionProgram from the work folder with the given PATH,
// then restores both.
class CompanionStart : public ScratchFolder {
protected:
    void SetUp() override {
        // The base creates the work folder that StartFromWork later enters.
        ScratchFolder::SetUp();
        oldDirectory_ = fs::current_path();
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
    }
    void TearDown() override {
        // Directory and environment belong to the whole process, so anything left changed would
        // reach later tests. Google Test calls TearDown even after a failed ASSERT in the test
        // body.
        fs::current_path(oldDirectory_);
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("ZARBEL_COMPANION_MARK");
        ScratchFolder::TearDown();
    }

    void StartFromWork(const std::string& path) {
        fs::current_path(At("work"));
        ::setenv("PATH", path.c_str(), 1);
        StartCompanionProgram();
    }

    // The stand-in's record once it is there, read as key=value lines.
    std::multimap<std::string, std::string> AwaitRecord() {
        const fs::path file = root_ / "work" / "companion-record.txt";
        // The companion is detached and cannot be waited for, so its file is polled: 1000 tries of
        // 10 ms, about ten seconds. If it never appears, the open fails and the record comes back
        // empty, which the callers assert against.
        for (int tries = 0; tries < 1000 && !fs::exists(file); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::multimap<std::string, std::string> record;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // Only the first equals sign splits, so "arg=a=b" gives the key arg and the value a=b.
            const auto equals = line.find('=');
            if (equals != std::string::npos) record.emplace(line.substr(0, equals), line.substr(equals + 1));
        }
        return record;
    }

    static Strings Values(const std::multimap<std::string, std::string>& record, const std::string& key) {
        Strings values;
        // A multimap keeps equal keys in insertion order, so repeated arg lines come back in the
        // order of the arguments.
        for (auto [at, end] = record.equal_range(key); at != end; ++at) values.push_back(at->second);
        return values;
    }

    fs::path oldDirectory_;
    std::string oldPath_;
};

TEST_F(CompanionStart, StartsTheProgramDetachedInTheWorkingFolder) {
    fs::copy_file(ZARBEL_COMPANION_STAND_IN, At("bin1/quelmar"));
    ::chmod(At("bin1/quelmar").c_str(), 0755);
    ::setenv("ZARBEL_COMPANION_MARK", "inherited", 1);
    // A descriptor without close-on-exec must still not reach the companion.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 0);

    StartFromWork(At("bin1"));
    // Nothing of ours is left to wait for: the companion is not our child.
    errno = 0;
    // ECHILD means that no child remains, neither running nor ended and unreaped. errno is cleared
    // first so that an older value cannot pass for it.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    ::close(leaked);

    const auto record = AwaitRecord();
    ASSERT_FALSE(record.empty()) << "the companion left no record";
    EXPECT_EQ(Values(record, "arg"), (Strings{"quelmar", "-fzarbel.dat"}));
    // Canonical form is needed because the temporary path may run through a symbolic link, while
    // the companion reports the resolved directory.
    EXPECT_EQ(Values(record, "cwd"), Strings{fs::canonical(At("work")).string()});
    EXPECT_EQ(Values(record, "mark"), Strings{"inherited"});
    EXPECT_EQ(Values(record, "extra-fds"), Strings{"0"});
    const Strings session = Values(record, "sid");
    ASSERT_EQ(session.size(), 1u);
    // A different session id shows that the companion left the session of the test process.
    EXPECT_NE(session[0], std::to_string(::getsid(0)));
}

TEST_F(CompanionStart, RunsAScriptWithTheShell) {
    // The script lies in the work folder without an execute bit. printf repeats its format for
    // each argument, giving one arg line apiece. mv is called by its full path because PATH holds
    // only bin1, and the rename makes the record appear complete, never half written.
    MakeFile("work/quelmar.sh", false,
             "{ printf 'arg=%s\\n' \"$0\" \"$@\"; printf 'cwd=%s\\n' \"$(pwd -P)\"; } > companion-record.tmp\n"
             "/bin/mv companion-record.tmp companion-record.txt\n");
    StartFromWork(At("bin1"));
    const auto record = AwaitRecord();
    ASSERT_FALSE(record.empty()) << "the script left no record";
    EXPECT_EQ(Values(record, "arg"), (Strings{At("work/quelmar.sh"), "-fzarbel.dat"}));
    EXPECT_EQ(Values(record, "cwd"), Strings{fs::canonical(At("work")).string()});
}

// The file may run but has no #! line, so the kernel cannot execute it directly. The first
// recorded argument is then the full path handed to the shell, not the bare quelmar of a direct
// start.
TEST_F(CompanionStart, RunsAProgramWithoutAnInterpreterLineWithTheShell) {
    MakeFile("bin1/quelmar", true,
             "{ printf 'arg=%s\\n' \"$0\" \"$@\"; printf 'cwd=%s\\n' \"$(pwd -P)\"; } > companion-record.tmp\n"
             "/bin/mv companion-record.tmp companion-record.txt\n");
    StartFromWork(At("bin1"));
    const auto record = AwaitRecord();
    ASSERT_FALSE(record.empty()) << "the program left no record";
    EXPECT_EQ(Values(record, "arg"), (Strings{At("bin1/quelmar"), "-fzarbel.dat"}));
    EXPECT_EQ(Values(record, "cwd"), Strings{fs::canonical(At("work")).string()});
}

}  // namespace
}  // namespace zarbel::shell
