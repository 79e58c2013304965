// Faults around an add or a reset: each is reported with its own result and
// leaves every file of the folder exactly as it was. Nothing may wait for
// ever: every run is bounded, and one that runs too long fails.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/entry_writer.h"
#include "core/folder_catalogue.h"
#include "tests/reliability/cli_process.h"
#include "tests/reliability/folder_snapshot.h"
#include "tests/support/temp_folder.h"

namespace zarbel::reliability {
namespace {

using testing::TempFolder;

namespace fs = std::filesystem;

const std::string kTemplate = "<site>\nname\nurl\n4\n5\n6\n7\n</site>\n";
const std::string kSixLines = "<site>\nname\nurl\n4\n5\n6\n";
const std::string kDataFile = "QuelmarDat20\r\n0\r\n<site>\r\nold\r\n";

class FaultTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }

    // A fresh folder with a template, a template one line short and a data file.
    void Reset() {
        folder_ = std::make_unique<TempFolder>();
        folder_->Write("t.tpl", kTemplate);
        folder_->Write("six.tpl", kSixLines);
        folder_->Write("d.dat", kDataFile);
    }

    const TempFolder& Folder() const { return *folder_; }

private:
    std::unique_ptr<TempFolder> folder_;
};

struct FaultCase {
    const char* fault;
    std::function<void(const TempFolder&)> make;
    std::vector<std::string> args;  // after "-C FOLDER"
    bool asNobody;
    int status;
    std::string shellPrefix = {};
    std::vector<std::string> environment = {};
};

// A socket's name in the folder, as a server leaves it.
void MakeSocket(const fs::path& path) {
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::abort();
    close(server);
}

// A body that makes the entry far larger than the file-size limit below.
std::string LargeTemplate() {
    std::string bytes = kTemplate;
    while (bytes.size() < (256u << 10)) bytes += std::string(100, 'b') + "\n";
    return bytes;
}

TEST_F(FaultTest, EachFaultIsReportedAndChangesNoFile) {
    const std::vector<std::string> add = {"add", "--name", "site", "--url", "http://a/"};
    auto with = [&add](std::vector<std::string> more) {
        std::vector<std::string> args = add;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const std::vector<FaultCase> cases = {
        // Only regular files are templates and data files; nothing else is
        // even opened for long, so none of these can hang or run without end.
        {"data file is /dev/full behind a link",
         [](const TempFolder& f) { fs::create_symlink("/dev/full", f / "full.dat"); },
         with({"--data", "full.dat", "--template", "t.tpl"}), false, 6},
        {"template is a pipe", [](const TempFolder& f) { mkfifo((f / "fifo.tpl").c_str(), 0644); },
         with({"--data", "d.dat", "--template", "fifo.tpl"}), false, 5},
        {"data file is a pipe", [](const TempFolder& f) { mkfifo((f / "fifo.dat").c_str(), 0644); },
         with({"--data", "fifo.dat", "--template", "t.tpl"}), false, 6},
        {"template is a socket", [](const TempFolder& f) { MakeSocket(f / "sock.tpl"); },
         with({"--data", "d.dat", "--template", "sock.tpl"}), false, 5},
        {"data file is a socket", [](const TempFolder& f) { MakeSocket(f / "sock.dat"); },
         with({"--data", "sock.dat", "--template", "t.tpl"}), false, 6},
        {"template is /dev/zero behind a link",
         [](const TempFolder& f) { fs::create_symlink("/dev/zero", f / "zero.tpl"); },
         with({"--data", "d.dat", "--template", "zero.tpl"}), false, 5},
        {"default template is a pipe, range mode",
         [](const TempFolder& f) { mkfifo((f / "default.tpl").c_str(), 0644); },
         with({"--data", "d.dat", "--range", "a", "b"}), false, 5},
        // It would read its own entry back and write it again without end.
        {"template is the data file behind a link",
         [](const TempFolder& f) { fs::create_symlink("d.dat", f / "self.tpl"); },
         with({"--data", "d.dat", "--template", "self.tpl"}), false, 5},
        {"template is the data file under a second name",
         [](const TempFolder& f) { fs::create_hard_link(f / "d.dat", f / "self.tpl"); },
         with({"--data", "d.dat", "--template", "self.tpl"}), false, 5},
        {"data file is a link without target, template too short",
         [](const TempFolder& f) { fs::create_symlink("gone.dat", f / "dangling.dat"); },
         with({"--data", "dangling.dat", "--template", "six.tpl"}), false, 7},
        {"data file is a link to a folder's missing file, write fails",
         [](const TempFolder& f) {
             fs::create_directory(f / "sub");
             fs::create_symlink("sub/target.dat", f / "dangling.dat");
             f.Write("big.tpl", LargeTemplate());
         },
         with({"--data", "dangling.dat", "--template", "big.tpl"}), false, 9, "trap '' XFSZ; ulimit -f 64;"},
        // A file of the working folder is named, never reached by a path.
        {"data file given as a path back into the folder",
         [](const TempFolder&) {}, {}, false, 1},
        {"data file given as an absolute path", [](const TempFolder&) {}, {}, false, 1},
        {"data file may not be written", [](const TempFolder&) {}, with({"--data", "d.dat", "--template", "t.tpl"}),
         true, 6},
        {"folder may not be written, data file missing", [](const TempFolder& f) { chmod(f.Path().c_str(), 0555); },
         with({"--data", "new.dat", "--template", "t.tpl"}), true, 6},
        {"template may not be read", [](const TempFolder& f) { chmod((f / "t.tpl").c_str(), 0600); },
         with({"--data", "d.dat", "--template", "t.tpl"}), true, 5},
        {"folder may not be read, so nothing is listed", [](const TempFolder& f) { chmod(f.Path().c_str(), 0711); }, add,
         true, 5},
        {"template is a folder", [](const TempFolder& f) { fs::create_directory(f / "dir.tpl"); },
         with({"--data", "d.dat", "--template", "dir.tpl"}), false, 5},
        {"data file is a folder", [](const TempFolder& f) { fs::create_directory(f / "dir.dat"); },
         with({"--data", "dir.dat", "--template", "t.tpl"}), false, 6},
        {"template has no seventh line", [](const TempFolder&) {}, with({"--data", "d.dat", "--template", "six.tpl"}),
         false, 7},
        {"template has no seventh line, data file missing", [](const TempFolder&) {},
         with({"--data", "new.dat", "--template", "six.tpl"}), false, 7},
        {"template has no seventh line, data file is /dev/full",
         [](const TempFolder& f) { fs::create_symlink("/dev/full", f / "full.dat"); },
         with({"--data", "full.dat", "--template", "six.tpl"}), false, 6},
        // The entry is cut off by the limit partway through its one write.
        {"data file reaches the file-size limit midway",
         [](const TempFolder& f) { f.Write("big.tpl", LargeTemplate()); },
         with({"--data", "d.dat", "--template", "big.tpl"}), false, 9, "trap '' XFSZ; ulimit -f 64;"},
        {"data file reaches the file-size limit midway, data file missing",
         [](const TempFolder& f) { f.Write("big.tpl", LargeTemplate()); },
         with({"--data", "new.dat", "--template", "big.tpl"}), false, 9, "trap '' XFSZ; ulimit -f 64;"},
        // A template that never ends (read at GB/s, far more than any disk
        // holds): the first write that fails ends the copy, so the add ends
        // too; had it read on, the run would be stopped as hung.
        {"template without end, file-size limit reached",
         [](const TempFolder& f) { fs::create_symlink("/proc/self/pagemap", f / "endless.tpl"); },
         with({"--data", "d.dat", "--template", "endless.tpl"}), false, 9, "trap '' XFSZ; ulimit -f 64;"},
        {"template without end, data file missing, disk full",
         [](const TempFolder& f) { fs::create_symlink("/proc/self/pagemap", f / "endless.tpl"); },
         with({"--data", "new.dat", "--template", "endless.tpl"}), false, 9, "", {"ZARBEL_TEST_FAULT=append:ENOSPC"}},
        {"reset, folder may not be written", [](const TempFolder& f) { chmod(f.Path().c_str(), 0555); }, {"reset"}, true,
         10},
        {"reset, zarbel.dat may not be written", [](const TempFolder& f) { f.Write("zarbel.dat", kDataFile); },
         {"reset"}, true, 10},
        {"reset, zarbel.dat is /dev/full behind a link",
         [](const TempFolder& f) { fs::create_symlink("/dev/full", f / "zarbel.dat"); }, {"reset"}, false, 10},
        {"reset, zarbel.dat is a pipe", [](const TempFolder& f) { mkfifo((f / "zarbel.dat").c_str(), 0644); },
         {"reset"}, false, 10},
        // The header is written beside the file first, so the entries stay.
        {"reset, file-size limit reached", [](const TempFolder& f) { f.Write("zarbel.dat", kDataFile); }, {"reset"},
         false, 10, "trap '' XFSZ; ulimit -f 0;"},
        {"reset through a link, file-size limit reached",
         [](const TempFolder& f) {
             fs::create_directory(f / "sub");
             f.Write("sub/target.dat", kDataFile);
             fs::create_symlink("sub/target.dat", f / "zarbel.dat");
         },
         {"reset"}, false, 10, "trap '' XFSZ; ulimit -f 0;"},
        {"list, folder may not be read", [](const TempFolder& f) { chmod(f.Path().c_str(), 0711); }, {"list"}, true, 0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        // Only root can become nobody; for anyone else the bits already bind.
        if (c.asNobody && geteuid() != 0) continue;
        Reset();
        c.make(Folder());
        const FolderSnapshot before = TakeSnapshot(Folder().Path());
        std::vector<std::string> args = {"-C", Folder().Path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.args.empty()) {
            const std::string path = std::string(c.fault).find("absolute") != std::string::npos
                                         ? (Folder() / "d.dat").string()
                                         : "../" + Folder().Path().filename().string() + "/d.dat";
            args = with({"--data", path, "--template", "t.tpl"});
            args.insert(args.begin(), {"-C", Folder().Path().string()});
        }
        CliRun run(args, c.asNobody, c.shellPrefix);
        run.environment = c.environment;
        EXPECT_EQ(RunCli(run), c.status);
        EXPECT_EQ(TakeSnapshot(Folder().Path()), before);
    }
}

// Characters that share their code page 932 form with another: the file
// listed is the file written, in a folder whose own name holds one as well,
// and no file appears under the other spelling.
TEST(OddNames, TheListedFileIsTheFileWritten) {
    const std::vector<std::string> characters = {"\u301C", "\u2014", "\u2212", "\u2016", "\u00A2",
                                                 "\u00A3", "\u00AC", "\u00A5", "\u203E"};
    const std::string entry = "<site>\r\nsite\r\nhttp://a/\r\n4\r\n5\r\n6\r\n7\r\n</site>\r\n";
    for (const std::string& odd : characters) {
        SCOPED_TRACE(odd);
        TempFolder scratch;
        const std::string folderName = "job" + odd + "2024";
        const std::string dataName = "sites 2023" + odd + "2024.dat";
        fs::create_directory(scratch / folderName);
        scratch.Write(folderName + "/default.tpl", kTemplate);
        scratch.Write(folderName + "/" + dataName, kDataFile);
        FolderSnapshot expected = TakeSnapshot(scratch.Path());
        const std::vector<std::string> inFolder = {"-C", (scratch / folderName).string()};
        auto run = [&inFolder](std::vector<std::string> args) {
            args.insert(args.begin(), inFolder.begin(), inFolder.end());
            return RunCli({args});
        };

        // The list's defaults, then the name given as it stands on disk.
        EXPECT_EQ(run({"add", "--name", "site", "--url", "http://a/"}), 0);
        EXPECT_EQ(run({"add", "--name", "site", "--url", "http://a/", "--data", dataName, "--template", "default.tpl"}),
                  0);
        EXPECT_EQ(run({"reset"}), 0);
        expected[folderName + "/" + dataName].content = kDataFile + entry + entry;
        const FolderSnapshot after = TakeSnapshot(scratch.Path());
        ASSERT_EQ(after.count(folderName + "/zarbel.dat"), 1u);
        EXPECT_EQ(after.at(folderName + "/zarbel.dat").content, "QuelmarDat20\r\n0\r\n");
        expected[folderName + "/zarbel.dat"] = after.at(folderName + "/zarbel.dat");
        EXPECT_EQ(after, expected);
    }
}

// Two entries with one code page 932 form, or none, for a name that has
// several spellings: the name is not found, and nothing is made under a
// spelling of the program's choosing.
TEST(OddNames, ANameOfSeveralEntriesOrOfNoneIsNotFound) {
    TempFolder folder;
    folder.Write("default.tpl", kTemplate);
    folder.Write("a\u301Cb.dat", kDataFile);
    folder.Write("a\uFF5Eb.dat", kDataFile);
    folder.Write("t\u2212.tpl", kTemplate);
    folder.Write("t\uFF0D.tpl", kTemplate);
    const FolderSnapshot before = TakeSnapshot(folder.Path());
    const std::vector<std::string> add = {"-C", folder.Path().string(), "add", "--name", "site", "--url", "http://a/"};
    auto with = [&add](std::vector<std::string> more) {
        std::vector<std::string> args = add;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    EXPECT_EQ(RunCli({with({"--data", "a\u301Cb.dat", "--template", "default.tpl"})}), 6);
    EXPECT_EQ(RunCli({with({"--data", "new\u301C.dat", "--template", "default.tpl"})}), 6);
    EXPECT_EQ(RunCli({with({"--data", "new\u00A5.dat", "--template", "default.tpl"})}), 6);
    EXPECT_EQ(RunCli({with({"--data", "a\u301Cb.dat", "--template", "t\u2212.tpl"})}), 5);
    EXPECT_EQ(TakeSnapshot(folder.Path()), before);
}

// A reset on a full disk: the header cannot be written beside the file, and
// the file keeps its entries.
TEST(FullDisk, AResetThatCannotWriteKeepsTheEntries) {
    TempFolder scratch;
    const fs::path disk = scratch / "disk";
    fs::create_directory(disk);
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    struct Unmount {
        fs::path path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    scratch.Write("disk/zarbel.dat", kDataFile);
    // Filled to the last page.
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string page(4096, 'f');
        while (filler.write(page.data(), page.size()) && filler.flush()) {
        }
    }
    const std::string byteByByte(1, 'f');
    for (;;) {
        std::ofstream more(disk / "filler", std::ios::binary | std::ios::app);
        if (!more.write(byteByByte.data(), 1) || !more.flush()) break;
    }
    const FolderSnapshot before = TakeSnapshot(disk);
    EXPECT_EQ(RunCli({{"-C", disk.string(), "reset"}}), 10);
    EXPECT_EQ(TakeSnapshot(disk), before);
}

// A folder that takes no new file leaves no room to write beside
// zarbel.dat; a zarbel.dat that may be written is then reset in place. When
// a step of that fails, every byte is put back: the entries after the
// header's length as well, and no more bytes than there were.
TEST_F(FaultTest, AResetInAFolderThatTakesNoNewFileWritesInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "dropping to nobody needs root";
    const struct {
        const char* faults;
        int status;
    } cases[] = {
        {"", 0},
        {"write:EIO", 10},
        {"truncate:EIO", 10},
        {"sync:EIO", 10},
        {"sync:EIO,restore:EIO", 10},
    };
    for (const auto& c : cases) {
        for (const std::string& content : {kDataFile, std::string("short")}) {
            SCOPED_TRACE(std::string(c.faults) + " on " + std::to_string(content.size()) + " bytes");
            Reset();
            Folder().Write("zarbel.dat", content);
            chmod((Folder() / "zarbel.dat").c_str(), 0666);
            chmod(Folder().Path().c_str(), 0555);
            FolderSnapshot expected = TakeSnapshot(Folder().Path());
            if (c.status == 0) expected["zarbel.dat"].content = "QuelmarDat20\r\n0\r\n";
            CliRun run({"-C", Folder().Path().string(), "reset"}, true);
            run.environment = {std::string("ZARBEL_TEST_FAULT=") + c.faults};
            EXPECT_EQ(RunCli(run), c.status);
            EXPECT_EQ(TakeSnapshot(Folder().Path()), expected);
        }
    }
}

// Two users of one group share a folder. A reset keeps zarbel.dat its
// owner's, with its group and mode: the one who may not give the file away
// rewrites it in place, and one who may not write it changes nothing.
TEST(Owners, AResetKeepsTheOwnerGroupAndModeOfZarbelDat) {
    if (geteuid() != 0) GTEST_SKIP() << "two users need root";
    constexpr uid_t kAlice = 61001;
    constexpr gid_t kTeam = 61100;
    const std::vector<std::string> alice = {"--reuid=61001", "--regid=61001", "--groups=61100"};
    const std::vector<std::string> bob = {"--reuid=61002", "--regid=61002", "--groups=61100"};
    const struct {
        const char* what;
        std::vector<std::string> user;
        mode_t mode;
        int status;
    } cases[] = {
        {"a team member resets the owner's file", bob, 0660, 0},
        {"the owner resets her own file", alice, 0640, 0},
        {"a team member who may only read it", bob, 0640, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.Write("zarbel.dat", kDataFile);
        ASSERT_EQ(chown(folder.Path().c_str(), kAlice, kTeam), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), 0775), 0);
        ASSERT_EQ(chown((folder / "zarbel.dat").c_str(), kAlice, kTeam), 0);
        ASSERT_EQ(chmod((folder / "zarbel.dat").c_str(), c.mode), 0);
        FolderSnapshot expected = TakeSnapshot(folder.Path());
        if (c.status == 0) expected["zarbel.dat"].content = "QuelmarDat20\r\n0\r\n";
        CliRun run({"-C", folder.Path().string(), "reset"});
        run.user = c.user;
        EXPECT_EQ(RunCli(run), c.status);
        EXPECT_EQ(TakeSnapshot(folder.Path()), expected);
    }
}

// The window's way: the lists are made at start-up and the add comes later,
// by which time the chosen template may be gone.
TEST_F(FaultTest, ATemplateThatVanishedAfterTheListingIsNotOpened) {
    Folder().Write("default.tpl", kTemplate);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(Folder().Path().c_str()), 0);
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_GE(catalogue.TemplateChoice, 0);
    ASSERT_GE(catalogue.DataFileChoice, 0);
    const std::string chosen = catalogue.TemplateNames[static_cast<std::size_t>(catalogue.TemplateChoice)];
    ASSERT_EQ(chosen, "default.tpl");

    fs::remove(Folder() / chosen);
    const FolderSnapshot before = TakeSnapshot(Folder().Path());
    for (const EntryMode mode : {TemplateMode, RangeMode}) {
        SiteEntryRequest request;
        request.SiteName = "site";
        request.Url = "http://a/";
        request.Mode = mode;
        request.TemplateName = chosen;
        request.DataFileName = catalogue.DataFileNames[static_cast<std::size_t>(catalogue.DataFileChoice)];
        // Other templates are still there; neither mode falls back on them.
        EXPECT_EQ(AddSiteEntry(catalogue.WorkFolder, request), EntryResult::TemplateNotOpened);
        EXPECT_EQ(TakeSnapshot(Folder().Path()), before);
    }
}

}  // namespace
}  // namespace zarbel::reliability
