// The add: its checks and their order, what it writes, and what a failure
// leaves behind.

#include "core/entry_writer.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#endif

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_file_header.h"
#include "core/system/files.h"
#include "core/text.h"
#include "tests/support/temp_folder.h"

namespace zarbel {
namespace {

using namespace std::string_literals;

const std::string kTemplate = "<site>\nname\nurl\n4\n5\n6\n7\n</site>\n";
// The file ends without a line end, in 0x1A and a zero byte, so an add that read it as text or
// tidied its end would change these 35 bytes. The s suffix is needed: without it the string would
// stop before the zero byte.
const std::string kBefore = "QuelmarDat20\r\n0\r\nold\r\nno line end\x1A\x00"s;

class EntryWriterTest : public testing::TempFolderTest {
protected:
    // The base class must run first: it makes the fresh folder and enters it, and the two names
    // written here are relative to that folder.
    void SetUp() override {
        TempFolderTest::SetUp();
        Write("t.tpl", kTemplate);
        Write("d.dat", kBefore);
    }

    // The entry the seven-line template gives for a request.
    static std::string EntryFor(const SiteEntryRequest& r) {
        // Only the mode decides whether the markers are used. In the range mode an empty marker
        // still replaces its line, giving a blank line and not the template's "5" or "7". The
        // template's LF line ends come out as CR LF.
        const bool range = r.Mode == RangeMode;
        return "<site>\r\n" + r.SiteName + "\r\n" + r.Url + "\r\n4\r\n" + (range ? r.StartMarker : "5") +
               "\r\n6\r\n" + (range ? r.EndMarker : "7") + "\r\n</site>\r\n";
    }

    // A request that succeeds as it stands, so a test changes just the field it is about. The
    // values are, in order: site name, URL, mode, template, data file, start marker, end marker.
    // Each test gets its own fixture object, so changes do not carry over.
    SiteEntryRequest request_{"site", "http://a/", TemplateMode, "t.tpl", "d.dat", "", ""};
};

// The messages are code page 932 bytes. A hex escape takes in every hex digit after it, so a
// literal is split where the next character is one: "\x83" "C" is two bytes, while "\x83C" would
// be read as a single number.
TEST(EntryResultMessage, IsTheTextShownForEachResult) {
    const struct {
        EntryResult result;
        std::string message;
    } cases[] = {
        {EntryResult::Added, ""},
        // サイト名に利用できない文字( / + * ? \ : < > )が含まれています.
        {EntryResult::ForbiddenCharInSiteName,
         "\x83T\x83" "C\x83g\x96\xBC\x82\xC9\x97\x98\x97p\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x95\xB6\x8E\x9A"
         "( / + * ? \\ : < > )\x82\xAA\x8A\xDC\x82\xDC\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7."},
        // サイト名が入力されていません.
        {EntryResult::SiteNameMissing,
         "\x83T\x83" "C\x83g\x96\xBC\x82\xAA\x93\xFC\x97\xCD\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1."},
        // URL が入力されていません.
        {EntryResult::UrlMissing, "URL \x82\xAA\x93\xFC\x97\xCD\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1."},
        // テンプレートが開けませんでした.
        {EntryResult::TemplateNotOpened,
         "\x83" "e\x83\x93\x83v\x83\x8C\x81[\x83g\x82\xAA\x8A" "J\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD."},
        // データファイルが作れませんでした.
        {EntryResult::DataFileNotOpened,
         "\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x8D\xEC\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD."},
        // テンプレートが異常です.
        {EntryResult::TemplateTooShort, "\x83" "e\x83\x93\x83v\x83\x8C\x81[\x83g\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7."},
        // サイト名・URL・切り出し範囲に改行は使えません.
        {EntryResult::LineBreakInField,
         "\x83T\x83" "C\x83g\x96\xBC\x81" "EURL\x81" "E\x90\xD8\x82\xE8\x8Fo\x82\xB5\x94\xCD\x88\xCD\x82\xC9\x89\xFC\x8Ds"
         "\x82\xCD\x8Eg\x82\xA6\x82\xDC\x82\xB9\x82\xF1."},
        // データファイルに書き込めませんでした.
        {EntryResult::DataFileNotWritten,
         "\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83\x8B\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82"
         "\xC5\x82\xB5\x82\xBD."},
    };
    for (const auto& c : cases) EXPECT_EQ(EntryResultMessage(c.result), c.message) << static_cast<int>(c.result);
}

// Rows that break two rules at once pin the order of the checks. A name "a\nb" with an empty URL
// gives UrlMissing, so the URL is checked before line breaks; the same name with missing.tpl gives
// LineBreakInField, so line breaks are checked before the template is opened. Keep both faults in
// such rows when editing them, or the order is no longer tested.
TEST_F(EntryWriterTest, ChecksRunInOrderAndTheFirstFailureDecides) {
    // These two names exist but are folders, so they differ from the missing names: a check for
    // mere existence would let them through.
    std::filesystem::create_directory("dir.tpl");
    std::filesystem::create_directory("dir.dat");
    const struct {
        const char* what;
        std::string name, url;
        EntryMode mode;
        std::string templateName, dataName, start, end;
        EntryResult result;
    } cases[] = {
        {"slash", "a/b", "u", TemplateMode, "t.tpl", "new.dat", "", "", EntryResult::ForbiddenCharInSiteName},
        {"blanks and a slash, no URL", "  / ", "", TemplateMode, "t.tpl", "new.dat", "", "",
         EntryResult::ForbiddenCharInSiteName},
        {"forbidden before line break", "<\n", "u", TemplateMode, "missing.tpl", "new.dat", "", "",
         EntryResult::ForbiddenCharInSiteName},
        {"blank name and URL", "   ", "   ", TemplateMode, "t.tpl", "new.dat", "", "", EntryResult::SiteNameMissing},
        {"empty name", "", "u", TemplateMode, "t.tpl", "new.dat", "", "", EntryResult::SiteNameMissing},
        {"line breaks only", "\r\n", "u", TemplateMode, "t.tpl", "new.dat", "", "", EntryResult::SiteNameMissing},
        {"blank URL", "abc", " \t", TemplateMode, "t.tpl", "new.dat", "", "", EntryResult::UrlMissing},
        {"URL checked before line breaks", "a\nb", "", TemplateMode, "t.tpl", "new.dat", "", "",
         EntryResult::UrlMissing},
        // line breaks are found before the template is opened
        {"LF in name", "a\nb", "u", TemplateMode, "missing.tpl", "new.dat", "", "", EntryResult::LineBreakInField},
        {"CR in name", "a\rb", "u", TemplateMode, "missing.tpl", "new.dat", "", "", EntryResult::LineBreakInField},
        {"CR LF in URL", "a", "u\r\nv", TemplateMode, "missing.tpl", "new.dat", "", "",
         EntryResult::LineBreakInField},
        {"LF ending URL", "a", "u\n", TemplateMode, "missing.tpl", "new.dat", "", "", EntryResult::LineBreakInField},
        {"LF in start marker", "a", "u", RangeMode, "", "new.dat", "x\ny", "", EntryResult::LineBreakInField},
        {"CR in end marker", "a", "u", RangeMode, "", "new.dat", "", "y\r", EntryResult::LineBreakInField},
        {"missing template", "a", "u", TemplateMode, "missing.tpl", "new.dat", "", "", EntryResult::TemplateNotOpened},
        {"no template chosen", "a", "u", TemplateMode, "", "new.dat", "", "", EntryResult::TemplateNotOpened},
        {"template is a folder", "a", "u", TemplateMode, "dir.tpl", "new.dat", "", "",
         EntryResult::TemplateNotOpened},
        {"range mode without default.tpl", "a", "u", RangeMode, "t.tpl", "new.dat", "", "",
         EntryResult::TemplateNotOpened},
        {"no data file chosen", "a", "u", TemplateMode, "t.tpl", "", "", "", EntryResult::DataFileNotOpened},
        {"data file is a folder", "a", "u", TemplateMode, "t.tpl", "dir.dat", "", "", EntryResult::DataFileNotOpened},
        {"data file in a missing folder", "a", "u", TemplateMode, "t.tpl", "no/x.dat", "", "",
         EntryResult::DataFileNotOpened},
    };
    for (const auto& c : cases) {
        const SiteEntryRequest request{c.name, c.url, c.mode, c.templateName, c.dataName, c.start, c.end};
        EXPECT_EQ(AddSiteEntry(Folder(), request), c.result) << c.what;
        // Each row that names new.dat would create it if its check came too late. Nothing removes
        // the file between rows, so if several rows fail here, the first of them is the one that
        // left it.
        EXPECT_FALSE(Exists("new.dat")) << c.what;
    }
    // The characters come from the constant itself, so one added there is tried here as well. The
    // leading "x" makes sure the name is refused for the character and not for being blank.
    for (const char forbidden : SiteNameForbiddenChars) {
        request_.SiteName = std::string("x") + forbidden;
        EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::ForbiddenCharInSiteName) << forbidden;
    }
    // The loop above sends otherwise valid requests to d.dat, so a forbidden character that
    // slipped through would have appended an entry here.
    EXPECT_EQ(Read("d.dat"), kBefore);
}

TEST_F(EntryWriterTest, AppendsTheFieldsAsTheyStandAfterTheDataFilesLastByte) {
    // Grows by one entry per request, so each comparison covers the earlier entries too. An add
    // that rewrote or cut what was already there would fail at once.
    std::string expected = kBefore;
    const SiteEntryRequest requests[] = {
        {"site", "http://a/", TemplateMode, "t.tpl", "d.dat", "", ""},
        // blanks stay, double-byte characters ending in 0x5C are no "\"
        {"  \x83\x5C\x95\x5C\x94\x5C ", " http://b/ ", TemplateMode, "t.tpl", "d.dat", "", ""},
        // markers, even with line breaks, count only in the range mode
        {"n", "u", TemplateMode, "t.tpl", "d.dat", "x\ny", "\r"},
        {"n", "u", RangeMode, "t.tpl", "d.dat", "A", "B"},
        {"n", "u", RangeMode, "", "d.dat", "", ""},
        // markers over 1022 bytes and long fields are written whole
        {std::string(3000, 'n'), std::string(70000, 'u'), RangeMode, "", "d.dat", std::string(1023, 's'),
         std::string(5000, 'e')},
    };
    // The range mode reads default.tpl whatever template the request names. It gets the same text
    // as t.tpl, so EntryFor holds for both modes.
    Write("default.tpl", kTemplate);
    for (const auto& request : requests) {
        // A failed add must end the test: the expected text would be one entry ahead of the file,
        // and every later row would fail with it.
        ASSERT_EQ(AddSiteEntry(Folder(), request), EntryResult::Added) << request.SiteName;
        expected += EntryFor(request);
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole file, which
        // passes 70000 bytes with the last row. The name is cut to 20 bytes for the same reason,
        // as one of them has 3000.
        EXPECT_TRUE(Read("d.dat") == expected) << request.SiteName.substr(0, 20);
    }
}

// A new data file gets no header: its first byte is the entry's first byte. The "QuelmarDat20"
// lines come from ResetDataFile, not from an add.
TEST_F(EntryWriterTest, AMissingDataFileIsCreatedHoldingTheEntryAlone) {
    request_.DataFileName = "new.dat";
    ASSERT_EQ(AddSiteEntry(Folder(), request_), EntryResult::Added);
    EXPECT_EQ(Read("new.dat"), EntryFor(request_));
    // names are code page 932; a POSIX file system holds them in UTF-8
    Write(OnDisk("\x95\x5C.tpl"), kTemplate);
    // Both names have 0x5C, the byte of "\", as the second byte of a character. Code that split
    // paths byte by byte would take it for a separator. The request carries the code page 932
    // form, while the test reaches the files through OnDisk.
    request_.TemplateName = "\x95\x5C.tpl";
    request_.DataFileName = "\x83\x5C.dat";
    ASSERT_EQ(AddSiteEntry(Folder(), request_), EntryResult::Added);
    EXPECT_EQ(Read(OnDisk("\x83\x5C.dat")), EntryFor(request_));
}

TEST_F(EntryWriterTest, RangeModeFindsDefaultTplInAnyLetterCase) {
    const struct {
        std::vector<std::string> templates;
        std::string used;  // empty: none is found
    } cases[] = {
        {{"default.tpl"}, "default.tpl"},
        {{"DEFAULT.TPL"}, "DEFAULT.TPL"},
#ifdef _WIN32
        // Windows names ignore case: each write goes to the one file.
        {{"Default.tpl", "default.tpl", "DEFAULT.TPL"}, "DEFAULT.TPL"},
#else
        {{"Default.tpl", "default.tpl", "DEFAULT.TPL"}, "default.tpl"},
        // without the exact name, the first one listed
        {{"Default.tpl", "DEFAULT.TPL"}, "DEFAULT.TPL"},
        {{"DEFAULT.tpl", "Default.TPL"}, "DEFAULT.tpl"},
#endif
        {{"xdefault.tpl", "default.tpl.bak"}, ""},
    };
    request_.Mode = RangeMode;
    for (const auto& c : cases) {
        // Each template's first line is its own name, so the first line of the written entry tells
        // which template was used. The seven lines are just enough for a template to be accepted.
        for (const auto& name : c.templates) Write(name, name + "\n2\n3\n4\n5\n6\n7\n");
        // An add appends. If the last row's new.dat stayed, its first line would still name that
        // row's template and the check below would read the wrong one.
        std::remove("new.dat");
        request_.DataFileName = "new.dat";
        if (c.used.empty()) {
            EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::TemplateNotOpened);
        } else {
            EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::Added) << c.used;
            // The two extra bytes are the CR LF. For "default.tpl" that compares 11 + 2 = 13
            // bytes, so a longer name with the same beginning does not pass.
            EXPECT_EQ(Read("new.dat").substr(0, c.used.size() + 2), c.used + "\r\n");
        }
        // The next row must see its own templates alone, or an exact "default.tpl" left from this
        // row would win there.
        for (const auto& name : c.templates) std::remove(name.c_str());
    }
}

TEST_F(EntryWriterTest, AShortTemplateLeavesTheDataFileAsItWas) {
    Write("short.tpl", "1\n2\n3\n4\n5\n6\n");
    request_.TemplateName = "short.tpl";
    EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::TemplateTooShort);
    EXPECT_EQ(Read("d.dat"), kBefore);
    // The same failure with a data file that does not exist yet: it must not leave an empty file
    // behind.
    request_.DataFileName = "new.dat";
    EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::TemplateTooShort);
    EXPECT_FALSE(Exists("new.dat"));
}

#ifdef _WIN32
// What stops a user on Windows is another program that holds the file open
// without sharing it.
TEST_F(EntryWriterTest, FilesHeldOpenWithoutSharingAreRefused) {
    // A share value of 0 lets nobody else open the file until the handle is closed, so each handle
    // must be closed before the file is read or used again.
    auto hold = [](const char* name, DWORD share) {
        return CreateFileA(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE held = hold("t.tpl", 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::TemplateNotOpened);
    CloseHandle(held);
    // a reader that lets nobody write meanwhile
    held = hold("d.dat", FILE_SHARE_READ);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::DataFileNotOpened);
    CloseHandle(held);
    EXPECT_EQ(Read("d.dat"), kBefore);
    // The same request now succeeds, which shows that the open handles alone caused the refusals.
    EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::Added);
}
#else
TEST_F(EntryWriterTest, FilesThatMayNotBeReadOrWrittenAreRefused) {
    // Root passes the permission checks these refusals depend on, so the add has to run as another
    // user, and only root can switch to one.
    if (geteuid() != 0) GTEST_SKIP() << "dropping to nobody needs root";
    Write("secret.tpl", kTemplate);
    chmod("secret.tpl", 0200);
    // Works on a copy of the request, so request_ keeps its values. The result travels back from
    // RunAsNobody as an int and is turned into an EntryResult again here.
    auto addAsNobody = [this](std::string templateName, std::string dataName) {
        SiteEntryRequest request = request_;
        request.TemplateName = std::move(templateName);
        request.DataFileName = std::move(dataName);
        return static_cast<EntryResult>(
            testing::RunAsNobody([&] { return static_cast<int>(AddSiteEntry(Folder(), request)); }));
    };
    EXPECT_EQ(addAsNobody("secret.tpl", "d.dat"), EntryResult::TemplateNotOpened);
    // d.dat is root's, and nobody may not make files in the folder
    EXPECT_EQ(addAsNobody("t.tpl", "d.dat"), EntryResult::DataFileNotOpened);
    // The fixture's folder has mode 0755 and belongs to root: nobody can enter it and read t.tpl,
    // but cannot create new.dat in it.
    EXPECT_EQ(addAsNobody("t.tpl", "new.dat"), EntryResult::DataFileNotOpened);
    EXPECT_EQ(Read("d.dat"), kBefore);
    EXPECT_FALSE(Exists("new.dat"));
}

#endif

TEST_F(EntryWriterTest, AFailedWriteIsNeverAddedAndIsTakenBack) {
#ifdef _WIN32
    // Windows has neither /dev/full nor a file size limit: the tests' fault
    // switch makes the write stop part way, as a full disk would.
    const struct {
        const char* data;
        const char* fault;
    } cases[] = {{"d.dat", "append:ENOSPC"}, {"new.dat", "append:EIO"}};
    for (const auto& c : cases) {
        request_.DataFileName = c.data;
        _putenv_s("ZARBEL_TEST_FAULT", c.fault);
        EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::DataFileNotWritten) << c.data;
        _putenv_s("ZARBEL_TEST_FAULT", "");
    }
    EXPECT_EQ(Read("d.dat"), kBefore);
    EXPECT_FALSE(Exists("new.dat"));
#else
    // A device is no data file: it is not even opened.
    std::filesystem::create_symlink("/dev/full", "full.dat");
    request_.DataFileName = "full.dat";
    EXPECT_EQ(AddSiteEntry(Folder(), request_), EntryResult::DataFileNotOpened);

    // A file size limit lets the write stop part way through.
    auto addLimited = [this](const SiteEntryRequest& request, rlim_t limit) {
        // The limit applies to the whole process, so it is set in a child; otherwise the tests
        // that follow would run under it too.
        return static_cast<EntryResult>(testing::RunInChild([&] {
            // Going over the limit raises SIGXFSZ, which ends the process by default. With the
            // signal ignored the write fails with an error instead, and that is the path under
            // test.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize{limit, limit};
            // If the limit cannot be set, the add is not run at all: without a limit it would
            // succeed and change the data file.
            if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 99;
            return static_cast<int>(AddSiteEntry(Folder(), request));
        }));
    };
    request_.DataFileName = "d.dat";
    // The limit is 35 + 5 = 40 bytes, so at most "<site" of the entry fits. Those bytes must be
    // gone again afterwards.
    EXPECT_EQ(addLimited(request_, kBefore.size() + 5), EntryResult::DataFileNotWritten);
    EXPECT_EQ(Read("d.dat"), kBefore);

    // a template long enough that the entry reaches the file in several writes
    std::string big = kTemplate;
    // 300000 lines of 24 bytes make about 7.2 million bytes. The limit below, 3 << 20 = 3145728,
    // is reached well before the end, when much of the entry may already be in the file.
    for (int i = 0; i < 300000; ++i) big += "line of a long template\n";
    Write("big.tpl", big);
    request_.TemplateName = "big.tpl";
    EXPECT_EQ(addLimited(request_, 3 << 20), EntryResult::DataFileNotWritten);
    EXPECT_EQ(Read("d.dat"), kBefore);

    request_.DataFileName = "new.dat";
    // Here the file starts empty, so up to five bytes can be written before the failure. Taking
    // the write back means removing the file, not leaving it with no content.
    EXPECT_EQ(addLimited(request_, 5), EntryResult::DataFileNotWritten);
    EXPECT_FALSE(Exists("new.dat"));
#endif
}

TEST_F(EntryWriterTest, ADataFileLinkWithoutTargetGetsOne) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
    // The link exists but target.dat does not. The add has to follow the link and create the
    // target; replacing the link with a plain file would leave target.dat missing.
    std::filesystem::create_symlink("target.dat", "link.dat");
    request_.DataFileName = "link.dat";
    ASSERT_EQ(AddSiteEntry(Folder(), request_), EntryResult::Added);
    EXPECT_EQ(Read("target.dat"), EntryFor(request_));
#endif
}

// Windows' own limit on a path stands there.
#ifdef _WIN32
constexpr std::size_t kLongFolder = MAX_PATH - 20;
#else
// Longer than a 1024-byte buffer would hold. The path is built from folders of at most 100
// characters, since a single name is usually limited to 255 bytes.
constexpr std::size_t kLongFolder = 1100;
#endif

TEST_F(EntryWriterTest, WorksInAFolderOfAnyLength) {
    std::string path = Folder();
    while (path.size() < kLongFolder) {
        // The last folder name is cut to what is still needed. From 1050 characters, min(100, 50)
        // = 50 plus the separator gives 1101, and the loop ends.
        path += system::PathSeparator + std::string(std::min<std::size_t>(100, kLongFolder - path.size()), 'd');
        ASSERT_TRUE(std::filesystem::create_directory(path)) << path;
    }
    // The current directory stays the short folder, which has a d.dat of its own. An add that
    // ignored the path it was given would append there, and the long folder's d.dat would not hold
    // the entry.
    std::filesystem::copy_file("t.tpl", path + "/t.tpl");
    ASSERT_EQ(AddSiteEntry(path, request_), EntryResult::Added);
    EXPECT_EQ(Read(path + "/d.dat"), EntryFor(request_));
    ASSERT_TRUE(ResetDataFile(path));
    EXPECT_EQ(Read(path + "/zarbel.dat"), "QuelmarDat20\r\n0\r\n");
}

#ifdef _WIN32
// A file that this process still held open could not be opened unshared.
bool HeldOpen(const char* name) {
    // Asks for sole access, which fails while any other handle is open. Every failure counts as
    // held, even a missing file, so pass only names that exist.
    HANDLE alone = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (alone == INVALID_HANDLE_VALUE) return true;
    CloseHandle(alone);
    return false;
}
#else
// The count includes the "." and ".." entries and the descriptor opened for the listing itself.
// These extras are the same each time, so compare two counts and do not read one alone.
int OpenFileCount() {
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (readdir(fds) != nullptr) ++count;
        closedir(fds);
    }
    return count;
}
#endif

TEST_F(EntryWriterTest, EveryOutcomeClosesWhatItOpened) {
    Write("short.tpl", "1\n");
    std::vector<SiteEntryRequest> requests = {
        request_,
        {"n", "u", TemplateMode, "t.tpl", "", "", ""},
        {"n", "u", TemplateMode, "", "d.dat", "", ""},
        {"n", "u", TemplateMode, "short.tpl", "d.dat", "", ""},
        {"n", "u", TemplateMode, "short.tpl", "new.dat", "", ""},
    };
#ifndef _WIN32
    std::filesystem::create_symlink("/dev/full", "full.dat");
    requests.push_back({"n", "u", TemplateMode, "t.tpl", "full.dat", "", ""});
    // Taken after all files and links are set up, so that only the adds lie between the two
    // counts.
    const int before = OpenFileCount();
#endif
    // Repeating makes even one descriptor leaked per round show up as 50. The results are dropped
    // because other tests check them; the first request succeeds, so d.dat grows by 50 entries.
    for (int round = 0; round < 50; ++round)
        for (const auto& request : requests) static_cast<void>(AddSiteEntry(Folder(), request));
#ifdef _WIN32
    for (const char* name : {"t.tpl", "short.tpl", "d.dat"}) EXPECT_FALSE(HeldOpen(name)) << name;
#else
    EXPECT_EQ(OpenFileCount(), before);
#endif
}

}  // namespace
}  // namespace zarbel
