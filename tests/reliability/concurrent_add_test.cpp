// Several zarbel-cli processes adding to one data file at once: every entry
// arrives whole and nothing another process wrote is ever lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/cli_process.h"
#include "tests/reliability/scratch_folder.h"

namespace zarbel::reliability {
namespace {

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

std::vector<std::string> AddArgs(const ScratchFolder& folder, const std::string& name, const std::string& templateName) {
    return {"-C", folder.Path().string(), "add", "--name", name, "--url", "http://" + name + "/", "--data", "d.dat",
            "--template", templateName};
}

std::string SiteName(char writer, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%c-%04d", writer, number);
    return name;
}

TEST(ConcurrentAdd, TwoWritersGiveEveryEntryWholeAndInTheirOrder) {
    constexpr int kEach = 500;
    // Up to 64 KiB an entry reaches the file in one write, so no two can mix.
    for (const std::size_t body : {std::size_t{0}, std::size_t{64} << 10}) {
        SCOPED_TRACE("entry body of " + std::to_string(body) + " bytes");
        ScratchFolder folder;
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

bool HoldsOpen(pid_t pid, const std::filesystem::path& file) {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (std::filesystem::read_symlink(fd.path(), error) == file) return true;
    return false;
}

// An add whose template arrives slowly (a pipe here, a slow network share in
// life) fails after another process has appended an entry: the failed add
// takes back its own bytes at most, never the other's entry.
TEST(ConcurrentAdd, AFailedAddKeepsWhatAnotherAppendedMeanwhile) {
    const std::string header = "QuelmarDat20\r\n0\r\n";
    const std::string bigBody = EntryTemplate(256 << 10).substr(26);
    struct Case {
        const char* fault;
        bool dataFileExisted;
        std::string shellPrefix;
        std::string firstPart;  // sent before the other process appends
        std::string lastPart;   // sent after, then the pipe is closed
        int status;
    };
    const std::vector<Case> cases = {
        {"template one line short", true, "", "<entry>\nname\nurl\n4\n5\n", "6\n", 7},
        {"template one line short, data file created by the add", false, "", "<entry>\nname\nurl\n4\n5\n", "6\n",
         7},
        {"data file reaches the file-size limit midway", true, "trap '' XFSZ; ulimit -f 64;",
         "<entry>\nname\nurl\n4\n5\n6\n7\n", bigBody, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ScratchFolder folder;
        folder.Write("t.tpl", EntryTemplate(0));
        if (c.dataFileExisted) folder.Write("d.dat", header);
        ASSERT_EQ(mkfifo((folder / "slow.tpl").c_str(), 0644), 0);

        const pid_t slow = StartCli({AddArgs(folder, "S-0001", "slow.tpl"), false, c.shellPrefix});
        ASSERT_GT(slow, 0);
        int pipe = -1;
        ASSERT_TRUE(WaitUntil([&] { return (pipe = open((folder / "slow.tpl").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
        fcntl(pipe, F_SETFL, 0);
        ASSERT_EQ(write(pipe, c.firstPart.data(), c.firstPart.size()), static_cast<ssize_t>(c.firstPart.size()));
        // The slow add has read what there is and holds the data file open
        // if it opens it before the template's end.
        ASSERT_TRUE(WaitUntil([&] {
            int unread = 0;
            return ioctl(pipe, FIONREAD, &unread) == 0 && unread == 0;
        }));
        if (c.status == 9) {
            ASSERT_TRUE(WaitUntil([&] { return HoldsOpen(slow, folder / "d.dat"); }));
        }

        ASSERT_EQ(RunCli({AddArgs(folder, "O-0001", "t.tpl")}), 0);
        const std::string appended = folder.Read("d.dat");

        ASSERT_EQ(write(pipe, c.lastPart.data(), c.lastPart.size()), static_cast<ssize_t>(c.lastPart.size()));
        close(pipe);
        EXPECT_EQ(WaitForCli(slow), c.status);
        EXPECT_EQ(folder.Read("d.dat"), appended);
        EXPECT_EQ(appended, (c.dataFileExisted ? header : "") + Entry(EntryTemplate(0), "O-0001", "http://O-0001/"));
    }
}

}  // namespace
}  // namespace zarbel::reliability
