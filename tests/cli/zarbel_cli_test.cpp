// zarbel-cli run as a process: exit statuses, what it prints, what it writes.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/system/code_page.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace zarbel {
namespace {

// ZARBEL_CLI names another program to run. ZARBEL_CLI_WINDOWS=1 says it is
// Windows' zarbel-cli.exe under Wine: it prints code page 932 to pipes and
// files and reads standard input in it, and it sees the folder as Windows
// does, with no pipes, devices or symbolic links of its own.
const char* CliPath() {
    const char* other = std::getenv("ZARBEL_CLI");
    return other != nullptr && *other != '\0' ? other : ZARBEL_CLI_PATH;
}

bool OnWindows() {
    const char* windows = std::getenv("ZARBEL_CLI_WINDOWS");
    return windows != nullptr && std::strcmp(windows, "1") == 0;
}

// A UTF-8 text as zarbel-cli writes and reads it on pipes and files.
std::string CliText(const std::string& utf8) { return OnWindows() ? system::Utf8ToCp932(utf8).value() : utf8; }

struct Outcome {
    int status = -1;
    std::string out, err;
};

// A limit of the system's on the child: file size, memory.
struct Limit {
    int resource = RLIMIT_FSIZE;
    rlim_t value = RLIM_INFINITY;
};

// Runs zarbel-cli in the current directory under a UTF-8 locale, with a
// limit and the tests' fault switch when they are given.
Outcome RunCli(const std::vector<std::string>& args, const std::string& input = "", Limit limit = {},
               const std::string& faults = "") {
    std::vector<std::string> argv{CliPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    testing::ChildOptions options;
    options.input = input;
    options.environment = {"LC_ALL=C.UTF-8"};
    if (!faults.empty()) options.environment.push_back("ZARBEL_TEST_FAULT=" + faults);
    if (limit.value != RLIM_INFINITY)
        options.beforeStart = [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit bound{limit.value, limit.value};
            setrlimit(limit.resource, &bound);
        };
    const testing::ChildResult result = testing::RunChild(argv, options);
    return {result.status, result.out, result.err};
}

// Runs zarbel-cli on a terminal of its own and gives what the terminal
// received, with the terminal's own line ends.
std::string RunCliOnTerminal(const std::vector<std::string>& args) {
    std::vector<std::string> argv{CliPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::RunOnTerminal(argv, {"LC_ALL=C.UTF-8"});
}

const std::string kTemplate = "<site>\nname\nurl\n4\n5\n6\n7\n</site>\n";

class ZarbelCliTest : public testing::TempFolderTest {
protected:
    // Every file of the current folder, hidden ones included, with its bytes.
    static std::map<std::string, std::string> FolderFiles() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            files[entry.path().filename().string()] = Read(entry.path().string());
        return files;
    }
};

TEST_F(ZarbelCliTest, HelpPrintsTheUsage) {
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: zarbel-cli [-C DIR] COMMAND\n", 0), 0u) << help.out;
    for (const char* command : {"list", "propose [-z] TEXT", "add --name NAME --url URL", "reset"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    EXPECT_EQ(help.err, "");
}

TEST_F(ZarbelCliTest, AMalformedCommandLineIsAUsageError) {
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"frobnicate"},
        {"list", "x"},
        {"reset", "x"},
        {"propose"},
        {"propose", "a", "b"},
        {"-C"},
        {"-C", "/nonexistent/folder", "list"},
        {"add"},
        {"add", "--name", "a"},
        {"add", "--url", "u"},
        {"add", "--name"},
        {"add", "--name", "a", "--url", "u", "--bogus"},
        {"add", "--name", "a", "--name", "b", "--url", "u"},
        {"add", "--name", "a", "--url", "u", "--range", "s"},
        {"add", "--name", "a", "--url", "u", "--template", "t.tpl", "--range", "s", "e"},
        // arguments without a code page 932 form
        {"add", "--name", "\xF0\x9F\x98\x80", "--url", "u"},
        {"add", "--name", "a", "--url", "u", "--data", "\xFF.dat"},
        {"propose", "\xF0\x9F\x98\x80 http://a/"},
        // nor a near one: é is not taken for e, nor € for "?"
        {"add", "--name", "caf\xC3\xA9", "--url", "u"},
        {"add", "--name", "n", "--url", "http://\xE2\x82\xAC/"},
        // a path where a file name of the working folder belongs
        {"add", "--name", "a", "--url", "u", "--data", "../x.dat"},
        {"add", "--name", "a", "--url", "u", "--data", "/tmp/x.dat"},
        {"add", "--name", "a", "--url", "u", "--template", "sub/t.tpl"},
    };
    Write("t.tpl", kTemplate);
    for (const auto& line : lines) {
        const Outcome outcome = RunCli(line);
        EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(line);
        EXPECT_EQ(outcome.out, "") << ::testing::PrintToString(line);
        EXPECT_EQ(outcome.err.rfind("zarbel-cli: ", 0), 0u) << outcome.err;
    }
    EXPECT_FALSE(Exists("zarbel.dat"));
    EXPECT_FALSE(Exists("../x.dat"));
}

TEST_F(ZarbelCliTest, ListMarksTheDefaultChoices) {
    EXPECT_EQ(RunCli({"list"}).out, "data files:\ntemplates:\n");
    for (const char* name : {"b.dat", "zarbel.dat", "\xE8\xA1\xA8.dat", "QUELMAR.DAT", "a.tpl", "Default.tpl"})
        Write(name, "");
    // Only regular files are listed: no pipe, device or link without target.
    if (!OnWindows()) {
        mkfifo("pipe.dat", 0644);
        std::filesystem::create_symlink("/dev/zero", "zero.tpl");
        std::filesystem::create_symlink("gone.dat", "dangling.dat");
    }
    const Outcome list = RunCli({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, CliText("data files:\n  b.dat\n  QUELMAR.DAT\n* zarbel.dat\n  \xE8\xA1\xA8.dat\n"
                              "templates:\n  a.tpl\n* Default.tpl\n"));
    EXPECT_EQ(list.err, "");

    // -C names the working folder
    std::filesystem::create_directory("sub");
    Write("sub/x.dat", "");
    Write("sub/y.dat", "");
    EXPECT_EQ(RunCli({"-C", "sub", "list"}).out, "data files:\n* x.dat\n  y.dat\ntemplates:\n");
}

// Names are the folder's own, whatever the system's code page: only a name
// with a code page 932 form is listed, a name reaches only the entry it
// names (never a near one: é is not e), and a working folder without a code
// page 932 name works as any other. Windows refuses the names its paths
// would change; elsewhere they are names like any other.
TEST_F(ZarbelCliTest, NamesReachOnlyTheEntriesTheyName) {
    std::filesystem::create_directory("café");
    std::filesystem::current_path("café");
    for (const char* name : {"日本語.dat", "café.dat", "zärbel.dat", "한국.dat", "😀.dat", "a.dat.", "b.dat "})
        Write(name, "old");
    Write("t.tpl", kTemplate);
    Write("t.tpl.", "x\n2\n3\n4\n5\n6\n7\n");
    const Outcome list = RunCli({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, CliText("data files:\n* 日本語.dat\ntemplates:\n* t.tpl\n"));

    const std::string entry = "<site>\r\nn\r\nu\r\n4\r\n5\r\n6\r\n7\r\n</site>\r\n";
    const auto add = [](const std::string& data, const std::string& templateName = "t.tpl") {
        return RunCli({"add", "--data", data, "--template", templateName, "--name", "n", "--url", "u"}).status;
    };
    EXPECT_EQ(add("日本語.dat"), 0);
    EXPECT_EQ(Read("日本語.dat"), "old" + entry);
    EXPECT_EQ(add("cafe.dat"), 0);
    EXPECT_EQ(Read("cafe.dat"), entry);
    EXPECT_EQ(Read("café.dat"), "old");
    EXPECT_EQ(add("a.dat."), OnWindows() ? 6 : 0);
    EXPECT_EQ(Read("a.dat."), OnWindows() ? "old" : "old" + entry);
    EXPECT_EQ(add("b.dat "), OnWindows() ? 6 : 0);
    EXPECT_EQ(Read("b.dat "), OnWindows() ? "old" : "old" + entry);
    EXPECT_EQ(add("d.dat", "t.tpl."), OnWindows() ? 5 : 0);
    EXPECT_FALSE(Exists("a.dat") || Exists("b.dat")) << "a file made under a name the entry was not given";

    EXPECT_EQ(RunCli({"reset"}).status, 0);
    EXPECT_EQ(Read("zarbel.dat"), "QuelmarDat20\r\n0\r\n");
    EXPECT_EQ(Read("zärbel.dat"), "old");
    for (const char* name : {"한국.dat", "😀.dat"}) EXPECT_EQ(Read(name), "old") << name;
}

// A name holding an escape sequence must not act on the terminal that lists
// it: there control characters and backslashes show escaped, so that each
// name reads back as one; to a pipe or file every name goes as it is.
TEST_F(ZarbelCliTest, ListEscapesControlCharactersOnATerminalOnly) {
    if (OnWindows()) GTEST_SKIP() << "no terminal of this system's under Wine";
    struct Name {
        std::string raw;
        std::string onTerminal;
    };
    const std::vector<Name> names = {
        {"\x1B]0;owned\x07\x1B[2J.dat", "\\033]0;owned\\007\\033[2J.dat"},
        {"tab\there\x01\x7F.dat", "tab\\011here\\001\\177.dat"},
        {"back\\slash.dat", "back\\\\slash.dat"},
        // ソ: its second byte in code page 932 is a backslash's.
        {"\xE3\x82\xBD.dat", "\xE3\x82\xBD.dat"},
    };
    for (const Name& name : names) Write(name.raw, "");
    const std::string piped = RunCli({"list"}).out;
    const std::string shown = RunCliOnTerminal({"list"});
    EXPECT_EQ(shown.find('\x1B'), std::string::npos) << shown;
    for (const Name& name : names) {
        EXPECT_NE(piped.find(" " + name.raw + "\n"), std::string::npos) << name.onTerminal << "\n" << piped;
        EXPECT_NE(shown.find(" " + name.onTerminal + "\r\n"), std::string::npos) << name.onTerminal << "\n" << shown;
    }
}

TEST_F(ZarbelCliTest, ProposePrintsTheSiteNameThenTheUrl) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string out;
    } cases[] = {
        {{"propose", "see http://a/b?c"}, "", 0, "see http---a-b-c\nsee http://a/b?c\n"},
        {{"propose", "http://\xE3\x82\xBD/"}, "", 0, "http---\xE3\x82\xBD-\nhttp://\xE3\x82\xBD/\n"},
        {{"propose", "https://a/"}, "", 1, ""},
        {{"propose", ""}, "", 1, ""},
        {{"propose", "-"}, "  http://a/\n", 0, "http---a-\nhttp://a/\n"},
        {{"propose", "-"}, "no address\n", 1, ""},
        // CR, LF and 0x1A pass through standard input unchanged
        {{"propose", "-"}, "a\r\x1A http://b/\r\n", 0, "a\r\x1A http---b-\na\r\x1A http://b/\n"},
        // a character without a form: it cannot reach a standard input that
        // speaks code page 932
        {{"propose", "-"}, "\xF0\x9F\x98\x80 http://a/", 1, ""},
        // -z: a NUL after each field, which may hold line breaks
        {{"propose", "-z", "-"}, "Example page\nhttp://b/\n", 0,
         std::string("Example page\nhttp---b-\0Example page\nhttp://b/\0", 46)},
        {{"propose", "-z", "http://a/"}, "", 0, std::string("http---a-\0http://a/\0", 20)},
        {{"propose", "-z"}, "", 1, ""},
    };
    for (const auto& c : cases) {
        if (OnWindows() && !system::Utf8ToCp932(c.input)) continue;
        const Outcome outcome = RunCli(c.args, CliText(c.input));
        EXPECT_EQ(outcome.status, c.status) << c.args[1] << c.input;
        EXPECT_EQ(outcome.out, CliText(c.out)) << c.args[1] << c.input;
    }
}

// Standard input is read and converted a few MiB at a time, and the fields
// are written a piece at a time: characters cut by a piece's end, a second
// byte 0x5C, and megabytes with no single-byte character to cut behind all
// come out whole.
TEST_F(ZarbelCliTest, ProposeOfALongTextGivesItWhole) {
    std::string text;
    while (text.size() < (6u << 20)) text += "\xE6\x97\xA5\xE3\x82\xBD";  // 日ソ
    while (text.size() < (13u << 20)) text += "0123456789 \xE8\xA1\xA8 ";  // 表
    const std::string expected = CliText(text + "http---a-\n" + text + "http://a/\n");
    const Outcome outcome = RunCli({"propose", "-"}, CliText(text + "http://a/"));
    EXPECT_EQ(outcome.status, 0);
    const auto differ = std::mismatch(outcome.out.begin(), outcome.out.end(), expected.begin(), expected.end());
    EXPECT_TRUE(outcome.out == expected) << "first difference at byte " << (differ.first - outcome.out.begin())
                                         << " of " << expected.size();
}

TEST_F(ZarbelCliTest, TextWithoutACodePage932FormIsRefusedShowingItsFirstSuchCharacter) {
    const std::string words = "Shift-JIS\xE3\x81\xA7\xE8\xA1\xA8\xE3\x81\x9B\xE3\x81\xAA\xE3\x81\x84\xE6\x96\x87\xE5\xAD\x97";
    // The character between 「」; a pipe on Windows takes code page 932,
    // which has no form for it.
    const auto shown = [](const std::string& character) {
        return "\xE3\x80\x8C" + (OnWindows() ? std::string("?") : character) + "\xE3\x80\x8D";
    };
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {{"add", "--name", "Caf\xC3\xA9", "--url", "u"}, "",
         "zarbel-cli: the value of --name: " + words + shown("\xC3\xA9") + "(U+00E9)"},
        {{"propose", "http://a/\xF0\x9F\x98\x80"}, "",
         "zarbel-cli: TEXT: " + words + shown("\xF0\x9F\x98\x80") + "(U+1F600)"},
        {{"propose", "-"}, "http://a/\xFF", "zarbel-cli: the text: " + words + "(U+FFFD)"},
    };
    for (const auto& c : cases) {
        // Windows reads standard input as code page 932, so no byte there lacks a form.
        if (OnWindows() && !c.input.empty()) continue;
        const Outcome outcome = RunCli(c.args, c.input);
        EXPECT_EQ(outcome.status, 1) << c.err;
        const std::string expected = CliText(c.err + "\xE3\x81\xAF\xE4\xBD\xBF\xE3\x81\x88\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93.\n");
        EXPECT_EQ(outcome.err.rfind(expected, 0), 0u) << outcome.err;
    }
}

// A text larger than the memory allowed: a message and a status of its own,
// not an abort.
TEST_F(ZarbelCliTest, ProposeOutOfMemorySaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's own room exceeds the limit";
#endif
    if (OnWindows()) GTEST_SKIP() << "a limit on the address space stops Wine itself";
    // The text is held once: a limit below its own size is needed.
    std::string text(64u << 20, 'a');
    text += " http://a/\n";
    const Outcome outcome = RunCli({"propose", "-"}, text, {RLIMIT_AS, rlim_t{64} << 20});
    EXPECT_EQ(outcome.status, 13);
    EXPECT_TRUE(outcome.out.empty()) << outcome.out.size() << " bytes printed";
    EXPECT_EQ(outcome.err, "メモリが足りませんでした.\n");
}

TEST_F(ZarbelCliTest, AddAppendsWithTheListsDefaultsAndPrintsNothing) {
    Write("a.tpl", "a\n2\n3\n4\n5\n6\n7\n");
    Write("default.tpl", kTemplate);
    Write("a.dat", "");
    Write("zarbel.dat", "QuelmarDat20\r\n0\r\n");
    const Outcome added = RunCli({"add", "--name", "\xE8\xA1\xA8 site", "--url", "http://a/"});
    EXPECT_EQ(added.status, 0);
    EXPECT_EQ(added.out, "");
    EXPECT_EQ(added.err, "");
    std::string expected =
        "QuelmarDat20\r\n0\r\n<site>\r\n\x95\x5C site\r\nhttp://a/\r\n4\r\n5\r\n6\r\n7\r\n</site>\r\n";
    EXPECT_EQ(Read("zarbel.dat"), expected);

    EXPECT_EQ(RunCli({"add", "--data", "a.dat", "--template", "a.tpl", "--name", "n", "--url", "u"}).status, 0);
    EXPECT_EQ(Read("a.dat"), "a\r\nn\r\nu\r\n4\r\n5\r\n6\r\n7\r\n");

    EXPECT_EQ(RunCli({"add", "--name", "n", "--url", "u", "--range", "\xEF\xBD\x9E", ""}).status, 0);
    expected += "<site>\r\nn\r\nu\r\n4\r\n\x81\x60\r\n6\r\n\r\n</site>\r\n";
    EXPECT_EQ(Read("zarbel.dat"), expected);
}

TEST_F(ZarbelCliTest, AFailedAddNamesTheReasonAndExitsWithItsStatus) {
    Write("default.tpl", kTemplate);
    Write("short.tpl", "1\n");
    Write("zarbel.dat", "");
    std::filesystem::create_directory("folder.dat");
    std::filesystem::create_symlink("/dev/full", "full.dat");
    std::string big = kTemplate;
    while (big.size() < (64u << 10)) big += "line of a long template\n";
    Write("big.tpl", big);
    const struct {
        std::vector<std::string> extra;
        int status;
        std::string message;
        Limit limit = {};
    } cases[] = {
        {{"--name", "a/b", "--url", "u"}, 2,
         "サイト名に利用できない文字( / + * ? \\ : < > )が含まれています.\n"},
        {{"--name", " ", "--url", "u"}, 3, "サイト名が入力されていません.\n"},
        {{"--name", "n", "--url", " "}, 4, "URL が入力されていません.\n"},
        {{"--name", "n", "--url", "u", "--template", "missing.tpl"}, 5, "テンプレートが開けませんでした.\n"},
        {{"--name", "n", "--url", "u", "--data", "folder.dat"}, 6, "データファイルが作れませんでした.\n"},
        {{"--name", "n", "--url", "u", "--template", "short.tpl"}, 7, "テンプレートが異常です.\n"},
        {{"--name", "a\nb", "--url", "u"}, 8, "サイト名・URL・切り出し範囲に改行は使えません.\n"},
        {{"--name", "n", "--url", "u", "--data", "full.dat"}, 6, "データファイルが作れませんでした.\n"},
        {{"--name", "n", "--url", "u", "--template", "big.tpl"}, 9, "データファイルに書き込めませんでした.\n", {RLIMIT_FSIZE, 4096}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"add"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome outcome = RunCli(args, "", c.limit);
        EXPECT_EQ(outcome.status, c.status) << c.message;
        EXPECT_EQ(outcome.err, CliText(c.message));
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(Read("zarbel.dat"), "");
}

TEST_F(ZarbelCliTest, ResetWritesTheHeaderOrSaysItCouldNot) {
    Write("zarbel.dat", "old entries");
    const Outcome reset = RunCli({"reset"});
    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(reset.out, CliText("zarbel.dat を初期化しました.\n"));
    EXPECT_EQ(reset.err, "");
    EXPECT_EQ(Read("zarbel.dat"), "QuelmarDat20\r\n0\r\n");

    // Through a link: the target gets the header and keeps its permissions;
    // the link stays a link.
    if (!OnWindows()) {
        std::remove("zarbel.dat");
        std::filesystem::create_directory("sub");
        Write("sub/target.dat", "old entries");
        chmod("sub/target.dat", 0604);
        std::filesystem::create_symlink("sub/target.dat", "zarbel.dat");
        EXPECT_EQ(RunCli({"reset"}).status, 0);
        EXPECT_TRUE(std::filesystem::is_symlink("zarbel.dat"));
        EXPECT_EQ(Read("sub/target.dat"), "QuelmarDat20\r\n0\r\n");
        struct stat info {};
        ASSERT_EQ(stat("sub/target.dat", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0604u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), std::filesystem::directory_iterator()), 1)
            << "a file left beside the target";
    }

    std::remove("zarbel.dat");
    std::filesystem::create_directory("zarbel.dat");
    const Outcome failed = RunCli({"reset"});
    EXPECT_EQ(failed.status, 10);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, CliText("zarbel.dat が書けませんでした.\n"));
}

// A reset whose step fails: zarbel.dat stays as it was, whatever the step,
// and nothing is left beside it; nor after one that succeeds. Errors 1176 and 1177 are Windows' replace
// stopping halfway, with the old file moved away already.
TEST_F(ZarbelCliTest, AResetWhoseStepFailsLeavesZarbelDatAsItWas) {
    const std::string old = "QuelmarDat20\r\n0\r\n<site>\r\nold\r\n";
    const std::string header = "QuelmarDat20\r\n0\r\n";
    const struct {
        const char* faults;
        int status;
    } cases[] = {
        {"", 0},
        {"create:EIO", 10},
        {"write:ENOSPC", 10},
        {"sync:EIO", 10},
        {"replace:EIO", 10},
        {"replace:1175", 10},
        {"replace:1176", 10},
        {"replace:1177", 10},
        // No new file allowed beside it, or not one given the old file's
        // owner: written in place, every step of which puts the old bytes
        // back when it fails.
        {"create:EACCES", 0},
        {"owner:EPERM", 0},
        {"create:EACCES,write:EIO", 10},
        {"create:EACCES,truncate:EIO", 10},
        {"create:EACCES,sync:EIO", 10},
        {"create:EACCES,sync:EIO,restore:EIO", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        for (const std::string& before : {old, std::string("short")}) {
            Write("zarbel.dat", before);
            Write("a.dat", "other");
            auto expected = FolderFiles();
            EXPECT_EQ(RunCli({"reset"}, "", {}, c.faults).status, c.status);
            if (c.status == 0) expected["zarbel.dat"] = header;
            EXPECT_EQ(FolderFiles(), expected);
        }
    }
}

}  // namespace
}  // namespace zarbel
