// Several zarbel-cli processes writing one data file at once: every entry
// arrives whole, a reset and an add never lose each other's work, and
// nothing another process wrote is ever lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/cli_process.h"
#include "tests/reliability/folder_snapshot.h"
#include "tests/support/temp_folder.h"

namespace zarbel::reliability {
namespace {

using testing::TempFolder;

std::string OnDisk(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// A template whose entries begin with "<entry>" and whose body brings it to
// about bodyBytes on disk.
std::string EntryTemplate(std::size_t bodyBytes) {
    std::string bytes = "<entry>\nname\nurl\n4\n5\n6\n7\n";
    const std::string line(62, 'b');
    for (std::size_t body = 0; body + 64 <= bodyBytes; body += 64) bytes += line + "\n";
    return bytes + "</entry>\n";
}

// The entry the template gives for a site, as it stands on disk.
std::string Entry(const std::string& templateBytes, const std::string& name, const std::string& url) {
    const std::size_t second = templateBytes.find('\n') + 1;
    const std::size_t fourth = templateBytes.find('\n', templateBytes.find('\n', second) + 1) + 1;
    return OnDisk(templateBytes.substr(0, second) + name + "\n" + url + "\n" + templateBytes.substr(fourth));
}

std::vector<std::string> AddArgs(const TempFolder& folder, const std::string& name, const std::string& templateName) {
    return {"-C", folder.Path().string(), "add", "--name", name, "--url", "http://" + name + "/", "--data", "d.dat",
            "--template", templateName};
}

std::string SiteName(char writer, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%c-%04d", writer, number);
    return name;
}

TEST(ConcurrentAdd, TwoWritersGiveEveryEntryWholeAndInTheirOrder) {
#ifdef __SANITIZE_ADDRESS__
    // A sanitized process starts ten times slower; fewer adds show the same.
    constexpr int kEach = 100;
#else
    constexpr int kEach = 500;
#endif
    // Up to 64 KiB an entry reaches the file in one write, so no two can mix.
    for (const std::size_t body : {std::size_t{0}, std::size_t{64} << 10}) {
        SCOPED_TRACE("entry body of " + std::to_string(body) + " bytes");
        TempFolder folder;
        const std::string templateBytes = EntryTemplate(body - (body > 0 ? 256 : 0));
        folder.Write("t.tpl", templateBytes);
        auto writer = [&folder](char letter, int* failures) {
            for (int i = 1; i <= kEach; ++i)
                if (RunCli({AddArgs(folder, SiteName(letter, i), "t.tpl")}) != 0) ++*failures;
        };
        int failuresA = 0;
        int failuresB = 0;
        std::thread a(writer, 'A', &failuresA);
        std::thread b(writer, 'B', &failuresB);
        a.join();
        b.join();
        EXPECT_EQ(failuresA + failuresB, 0);

        // Walk the file entry by entry: each must be exactly the entry its
        // site name gives, and each writer's entries come in its own order.
        const std::string data = folder.Read("d.dat");
        std::map<char, int> last{{'A', 0}, {'B', 0}};
        std::size_t at = 0;
        int entries = 0;
        while (at < data.size()) {
            const std::size_t nameStart = data.find("\r\n", at) + 2;
            const std::size_t nameEnd = data.find("\r\n", nameStart);
            ASSERT_NE(nameEnd, std::string::npos) << "a cut entry at byte " << at;
            const std::string name = data.substr(nameStart, nameEnd - nameStart);
            ASSERT_EQ(name.size(), 6u) << "no site name where an entry should begin, at byte " << at;
            const std::string expected = Entry(templateBytes, name, "http://" + name + "/");
            ASSERT_EQ(data.compare(at, expected.size(), expected), 0) << "entry " << name << " is not whole";
            const int number = std::stoi(name.substr(2));
            EXPECT_EQ(number, last[name[0]] + 1) << name << " out of its writer's order";
            last[name[0]] = number;
            at += expected.size();
            ++entries;
        }
        EXPECT_EQ(entries, 2 * kEach);
        EXPECT_EQ(last['A'], kEach);
        EXPECT_EQ(last['B'], kEach);
    }
}

bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool StillRunning(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// A zarbel-cli held at one step of its writing (the core's pause point for
// tests) until it is let go, so that a race runs the same way every time.
class HeldWriter {
public:
    HeldWriter(CliRun run, const std::string& step, const std::filesystem::path& flag) : flag_(flag) {
        run.environment.push_back("ZARBEL_TEST_PAUSE=" + step + ":" + flag.string());
        pid_ = StartCli(run);
    }
    ~HeldWriter() {
        LetGo();
        if (pid_ > 0) WaitForCliStatus(pid_);
    }
    HeldWriter(const HeldWriter&) = delete;
    HeldWriter& operator=(const HeldWriter&) = delete;

    bool WaitUntilHeld() const {
        return WaitUntil([this] { return std::filesystem::exists(flag_); });
    }
    void LetGo() const {
        std::error_code ignored;
        std::filesystem::remove(flag_, ignored);
    }
    pid_t Pid() const { return pid_; }
    // The raw wait status.
    int Finish() {
        const int status = WaitForCliStatus(pid_);
        pid_ = -1;
        return status;
    }

private:
    std::filesystem::path flag_;
    pid_t pid_ = -1;
};

int ExitStatus(int status) { return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

const std::string kHeader = "QuelmarDat20\r\n0\r\n";

std::vector<std::string> AddTo(const TempFolder& folder, const std::string& name, const std::string& templateName) {
    return {"-C", folder.Path().string(), "add", "--name", name, "--url", "http://" + name + "/", "--data",
            "zarbel.dat", "--template", templateName};
}

std::vector<std::string> ResetIn(const TempFolder& folder) { return {"-C", folder.Path().string(), "reset"}; }

// Two of this program's writers on one data file take turns: the second
// waits while the first is held midway, and the file holds what the two did
// one after the other, whole. Without the lock the second lands in the
// middle of the first's entry, or the reset and the add lose each other's work.
TEST(ConcurrentAdd, WritersOfOneDataFileTakeTurns) {
    const std::string large = EntryTemplate(3 << 20);
    const std::string small = EntryTemplate(0);
    const std::string entryA = Entry(large, "A-0001", "http://A-0001/");
    const std::string entryB = Entry(large, "B-0001", "http://B-0001/");
    struct Case {
        const char* race;
        bool firstIsReset;
        std::string firstPrefix;  // the first writer's limits
        bool secondIsReset;
        int firstStatus;
        std::string result;  // zarbel.dat afterwards
    };
    const std::vector<Case> cases = {
        {"a large add, then another", false, "", false, 0, kHeader + "old\r\n" + entryA + entryB},
        {"a large add, then a reset", false, "", true, 0, kHeader},
        {"a reset, then an add", true, "", false, 0, kHeader + entryB},
        {"a large add that fails midway, then another add", false, "trap '' XFSZ; ulimit -f 3072;", false, 9,
         kHeader + "old\r\n" + entryB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        TempFolder folder;
        folder.Write("large.tpl", large);
        folder.Write("small.tpl", small);
        folder.Write("zarbel.dat", kHeader + "old\r\n");
        chmod((folder / "zarbel.dat").c_str(), 0640);
        FolderSnapshot expected = TakeSnapshot(folder.Path());
        expected["zarbel.dat"].content = c.result;

        CliRun firstRun(c.firstIsReset ? ResetIn(folder) : AddTo(folder, "A-0001", "large.tpl"), false,
                        c.firstPrefix);
        HeldWriter first(firstRun, c.firstIsReset ? "content-written" : "entry-part-written",
                         folder.Path().string() + ".held");
        ASSERT_TRUE(first.WaitUntilHeld());
        const pid_t second = StartCli({c.secondIsReset ? ResetIn(folder) : AddTo(folder, "B-0001", "large.tpl")});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(StillRunning(second)) << "the second writer did not wait for the first";
        first.LetGo();
        EXPECT_EQ(ExitStatus(first.Finish()), c.firstStatus);
        EXPECT_EQ(WaitForCli(second), 0);
        EXPECT_EQ(TakeSnapshot(folder.Path()), expected);
    }
}

// A writer that waits too long for another gives up with a result of its
// own and changes nothing.
TEST(ConcurrentAdd, AWriterThatWaitsTooLongGivesUpAndChangesNothing) {
    TempFolder folder;
    const std::string large = EntryTemplate(3 << 20);
    folder.Write("large.tpl", large);
    folder.Write("zarbel.dat", kHeader);
    FolderSnapshot expected = TakeSnapshot(folder.Path());
    expected["zarbel.dat"].content = kHeader + Entry(large, "A-0001", "http://A-0001/");

    HeldWriter first({AddTo(folder, "A-0001", "large.tpl")}, "entry-part-written", folder.Path().string() + ".held");
    ASSERT_TRUE(first.WaitUntilHeld());
    const pid_t add = StartCli({AddTo(folder, "B-0001", "large.tpl")});
    const pid_t reset = StartCli({ResetIn(folder)});
    EXPECT_EQ(WaitForCli(add), 11);
    EXPECT_EQ(WaitForCli(reset), 12);
    first.LetGo();
    EXPECT_EQ(ExitStatus(first.Finish()), 0);
    EXPECT_EQ(TakeSnapshot(folder.Path()), expected);
}

// A signal in the middle of a large add. One that would end the process
// ends it all the same, after the add has taken back the part of its entry
// already written; SIGXFSZ and SIGPIPE, and any signal the caller ignores,
// change nothing, and a write past the file size limit fails and is taken
// back as on a full disk. The next add starts on a line of its own.
TEST(ConcurrentAdd, ASignalMidwayTakesTheEntryBack) {
    const std::string large = EntryTemplate(3 << 20);
    const std::string small = EntryTemplate(0);
    // SIGQUIT and SIGXCPU would leave a core file in the folder.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    struct Case {
        int signal;          // sent while the add is held midway; 0: none
        std::string prefix;  // the caller's limits and dispositions
        int endedBy;         // the signal that ends the add, or 0
        int status;          // else its exit status
    };
    std::vector<Case> cases;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
                             SIGXCPU, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX})
        cases.push_back({signal, "", signal, 0});
    cases.push_back({SIGXFSZ, "", 0, 0});
    cases.push_back({SIGPIPE, "", 0, 0});
    cases.push_back({SIGUSR1, "trap '' USR1;", 0, 0});
    cases.push_back({0, "ulimit -f 1024;", 0, 9});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signal ? strsignal(c.signal) : "no signal") + " " + c.prefix);
        TempFolder folder;
        folder.Write("large.tpl", large);
        folder.Write("small.tpl", small);
        folder.Write("zarbel.dat", kHeader);
        FolderSnapshot expected = TakeSnapshot(folder.Path());
        const bool taken_back = c.endedBy != 0 || c.status != 0;
        if (!taken_back) expected["zarbel.dat"].content = kHeader + Entry(large, "A-0001", "http://A-0001/");

        HeldWriter add({AddTo(folder, "A-0001", "large.tpl"), false, c.prefix}, "entry-part-written",
                       folder.Path().string() + ".held");
        if (c.signal != 0) {
            ASSERT_TRUE(add.WaitUntilHeld());
            ASSERT_GT(folder.Read("zarbel.dat").size(), kHeader.size()) << "no part of the entry was written yet";
            kill(add.Pid(), c.signal);
            // An ignored signal leaves the add held: let it go on.
            if (c.endedBy == 0) add.LetGo();
        }
        const int status = add.Finish();
        if (c.endedBy != 0)
            EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy) << "wait status " << status;
        else
            EXPECT_EQ(ExitStatus(status), c.status);
        EXPECT_EQ(TakeSnapshot(folder.Path()), expected);

        if (!taken_back) continue;
        ASSERT_EQ(RunCli({AddTo(folder, "S-0001", "small.tpl")}), 0);
        EXPECT_EQ(folder.Read("zarbel.dat"), kHeader + Entry(small, "S-0001", "http://S-0001/"));
    }
}

}  // namespace
}  // namespace zarbel::reliability
