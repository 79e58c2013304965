// The program from start to end, in a child process: whether the window
// shows at start, and every way of ending with exit status 0 and the icon
// removed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/reliability/folder_snapshot.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace zarbel::shell::test {
namespace {

namespace fs = std::filesystem;

using testing::ChildResult;

// Starts the scripted program as a child in a folder of its own and judges it by its exit status,
// the lines it prints and the files it leaves behind.
class ProgramTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        folder_ = Folder();
        // Stays empty and serves as the child's PATH, so that a companion installed on the machine
        // cannot be found by accident.
        fs::create_directory(folder_ / "empty-path");
    }
    // The action is the first argument and tells the scripted program what to do; the arguments
    // under test follow it. The fixed variables are added after the caller's own. whileRunning
    // receives the child's process id while the child is alive, which is what lets a test send it
    // a signal.
    ChildResult Run(const std::string& action, const std::vector<std::string>& arguments, bool tray = true,
                    std::vector<std::string> environment = {}, const std::function<void(pid_t)>& whileRunning = {}) {
        std::vector<std::string> argv{ZARBEL_SCRIPTED, action};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        environment.insert(environment.end(),
                           {"QT_QPA_PLATFORM=offscreen", std::string("ZARBEL_TEST_TRAY=") + (tray ? "1" : "0"),
                            "PATH=" + (folder_ / "empty-path").string()});
        return testing::RunChild(argv, {environment, "", {}, whileRunning});
    }
    // The line break is part of the search, so "shown 1" does not match "shown 10". Text before it
    // on the same line is allowed.
    static bool Has(const ChildResult& result, const std::string& line) {
        return result.out.find(line + "\n") != std::string::npos;
    }
    fs::path folder_;
};

// The argument has to be exactly /m in either case, and it has to come first: "/mx", "-m" and a /m
// after another argument leave the window hidden. Quotes that reach the program are part of the
// argument, so they spoil the match too.
TEST_F(ProgramTest, OnlySlashMAsTheFirstArgumentShowsTheWindowAtStart) {
    struct Case {
        std::vector<std::string> arguments;
        bool shown;
    };
    const Case cases[] = {
        {{}, false},          {{"/m"}, true},        {{"/M"}, true},      {{"/m", "x", "y"}, true},
        {{"\"/m\""}, false},  {{"-m"}, false},       {{"/mx"}, false},    {{"m"}, false},
        {{"x", "/m"}, false}, {{""}, false},
    };
    for (const auto& c : cases) {
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
        const ChildResult result = Run("close", c.arguments);
        // Checked in each case, because a child that died early could otherwise pass for one that
        // merely kept its window hidden.
        EXPECT_TRUE(result.exited && result.status == 0) << label << "\n" << result.out;
        EXPECT_TRUE(Has(result, c.shown ? "shown 1" : "shown 0")) << label << "\n" << result.out;
    }
}

TEST_F(ProgramTest, WithoutANotificationAreaTheWindowShowsAndMinimisesInstead) {
    // No /m is given, so the missing notification area alone makes the window show.
    ChildResult result = Run("close", {}, false);
    EXPECT_TRUE(Has(result, "shown 1")) << result.out;
    result = Run("minimise-then-close", {}, false);
    EXPECT_TRUE(Has(result, "after minimise 1")) << result.out;
    EXPECT_EQ(result.status, 0);
}

// An empty DISPLAY is reported in the same way as one that is not set.
TEST_F(ProgramTest, WithoutADisplayOneLineSaysSoAndTheStartFails) {
    struct Case {
        const char* display;
        const char* line;
    };
    const Case cases[] = {
        {"DISPLAY=", "zarbel: no display (DISPLAY is not set)\n"},
        {"DISPLAY=:4711", "zarbel: cannot open the display :4711\n"},
    };
    for (const auto& c : cases) {
        // Run() is not used here because it would select the offscreen platform. The shell joins
        // the error output to the captured output, and $0 is the program's path given after the
        // script. With exec the program takes the shell's place, so the exit status is its own.
        const ChildResult result = testing::RunChild({"/bin/sh", "-c", "exec \"$0\" close 2>&1", ZARBEL_SCRIPTED},
                                                     {{"QT_QPA_PLATFORM=xcb", c.display}});
        EXPECT_TRUE(result.exited) << c.display;
        EXPECT_EQ(result.status, 1) << c.display;
        // The whole output is compared, so a second line from the toolkit would fail the test.
        EXPECT_EQ(result.out, c.line);
    }
}

TEST_F(ProgramTest, EveryWayOfEndingGivesStatusZeroAndRemovesTheIcon) {
    struct Case {
        const char* action;
        std::vector<std::string> arguments;
        bool returnsFromTheLoop;  // closing ends the loop; the others never come back
    };
    const Case cases[] = {
        {"close", {"/m"}, true},
        {"minimise-then-close", {}, true},
        {"Button3", {"/m"}, false},
        {"mnuExit1", {}, false},
        {"mnuExit1", {"/m"}, false},
        {"mnuQuelmar", {}, false},  // no companion anywhere: ends all the same
    };
    for (const auto& c : cases) {
        const ChildResult result = Run(c.action, c.arguments);
        EXPECT_TRUE(result.exited) << c.action;
        EXPECT_EQ(result.status, 0) << c.action << "\n" << result.out;
        EXPECT_TRUE(Has(result, "NIM_ADD zaRbel!")) << c.action;
        EXPECT_TRUE(Has(result, "NIM_DELETE zaRbel!")) << c.action << "\n" << result.out;
        // The child prints this once the message loop has come back. Closing the window gets
        // there, while the exit button and the menu items end the process from inside the loop.
        EXPECT_EQ(Has(result, "returned"), c.returnsFromTheLoop) << c.action;
        // This also covers the companion that cannot be found: the program ends without telling
        // the user.
        EXPECT_EQ(result.out.find("MessageBox"), std::string::npos) << c.action << "\n" << result.out;
    }
}

// Looks every 5 ms for up to 30 seconds, and returns false when the file has not appeared by then.
// The steady clock keeps the limit right if the system time is changed meanwhile.
bool WaitFor(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A signal from outside (a session that logs out, a shutdown, a kill) while
// the window waits in the tray or in the middle of a large add: the add
// takes back what it wrote, and the program ends in order, its icon removed
// and without a word, by that signal.
TEST_F(ProgramTest, ASignalEndsTheProgramInOrderAndTakesAnAddBack) {
    // SIGQUIT would leave a core file in the folder.
    const rlimit noCore{0, 0};
    // Children inherit the limit, so setting it in the test process is enough.
    setrlimit(RLIMIT_CORE, &noCore);
    const std::string header = "QuelmarDat20\r\n0\r\n";
    // Lines of 63 bytes up to 8 MiB make about 133,000 lines, so that the add can be stopped with
    // only part of the entry in the file.
    std::string large = "<entry>\nname\nurl\n";
    large.reserve(8 << 20);
    while (large.size() < (8 << 20)) large += std::string(62, 'b') + "\n";
    large += "</entry>\n";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the snapshot is taken.
    std::ofstream(folder_ / "large.tpl", std::ios::binary) << large;
    std::ofstream(folder_ / "zarbel.dat", std::ios::binary) << header;
    const auto before = reliability::TakeSnapshot(folder_);
    // The suffix is added to the folder's own path, which puts the flag beside the folder and not
    // in it. Inside, it would show up as a difference in the snapshot.
    const fs::path flag = folder_.string() + ".held";

    struct Case {
        const char* action;
        int signal;
    };
    const Case cases[] = {{"add", SIGTERM}, {"add", SIGHUP}, {"add", SIGINT}, {"add", SIGQUIT}, {"idle", SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + strsignal(c.signal));
        // A flag left by the round before would end the wait at once, and the signal would arrive
        // before the child had reached its pause.
        fs::remove(flag);
        const bool add = std::string(c.action) == "add";
        const ChildResult result =
            Run(c.action, {}, true,
                {(add ? "ZARBEL_TEST_PAUSE=entry-part-written:" : "ZARBEL_TEST_IDLE_FLAG=") + flag.string()},
                [&](pid_t pid) {
                    // The flag says that the child is holding still in the middle of its add or
                    // sitting idle. If it never comes, the check fails but the signal is still
                    // sent, so the child is not left waiting.
                    EXPECT_TRUE(WaitFor(flag)) << "never got there";
                    if (add) {
                        // More than the header means that part of the entry is already on disk,
                        // without which there would be nothing to take back.
                        EXPECT_GT(fs::file_size(folder_ / "zarbel.dat"), header.size()) << "nothing written yet";
                    }
                    kill(pid, c.signal);
                });
        // The parent must see a death by that very signal, not a normal exit, even though the
        // program has tidied up first.
        EXPECT_EQ(result.signal, c.signal) << result.out;
        EXPECT_TRUE(Has(result, "NIM_DELETE zaRbel!")) << result.out;
        EXPECT_EQ(result.out.find("MessageBox"), std::string::npos) << result.out;
        // Compares the folder as a whole, so a leftover temporary file counts as a failure just as
        // a changed data file does.
        EXPECT_EQ(reliability::TakeSnapshot(folder_), before);
    }
    // The flag lies outside the test's folder, so it is removed separately.
    fs::remove(flag);
}

TEST_F(ProgramTest, CompanionStartsInTheWorkingFolderOnZarbelDat) {
    // PATH leads to an empty folder, so the copy in the working folder is the one that can be
    // started.
    fs::copy_file(ZARBEL_COMPANION_STAND_IN, folder_ / "quelmar");
    const ChildResult result = Run("mnuQuelmar", {});
    EXPECT_EQ(result.status, 0) << result.out;
    const fs::path record = folder_ / "companion-record.txt";
    // The companion runs as a process of its own and may still be writing when the program has
    // ended, so the record gets up to 5 seconds (500 times 10 ms) to appear. It is renamed into
    // place, so once it exists it is complete.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The three lines must follow one another directly: the name it was started under, a single
    // argument with the file name joined to -f, and the folder.
    EXPECT_NE(text.find("arg=quelmar\narg=-fzarbel.dat\ncwd=" + folder_.string() + "\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace zarbel::shell::test
