// What only Windows has: its code page, its search's own order and short
// names, hidden and system attributes, names that ignore case, and the root
// of a drive as the working folder.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/data_file_header.h"
#include "core/entry_writer.h"
#include "core/folder_catalogue.h"
#include "core/system/files.h"
#include "tests/support/temp_folder.h"

namespace zarbel {
namespace {

using Names = std::vector<std::string>;

class WindowsNamesTest : public testing::TempFolderTest {
protected:
    static void Touch(const Names& names) {
        for (const auto& name : names) Write(name, "");
    }

    // Every entry the system's search yields for a pattern, in its order,
    // in code page 932 ("?" for a character without a form).
    static Names RawSearch(const std::string& pattern) {
        Names names;
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW(Path(pattern).c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            char name[MAX_PATH * 2];
            const int length = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, data.cFileName, -1, name, sizeof name,
                                                   "?", nullptr);
            names.emplace_back(name, length > 0 ? length - 1 : 0);
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return names;
    }

    // Makes files under names given as the system holds them; names the
    // system's paths would change are reached through "\\?\", and taken
    // away the same way, which the folder's removal cannot.
    void TouchWide(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) {
            HANDLE file = CreateFileW(Verbatim(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
            touched_.push_back(Verbatim(name));
            DWORD written = 0;
            ASSERT_TRUE(WriteFile(file, "old", 3, &written, nullptr));
            CloseHandle(file);
        }
    }

    void TearDown() override {
        for (const std::wstring& path : touched_) DeleteFileW(path.c_str());
        TempFolderTest::TearDown();
    }

    static std::wstring Verbatim(const wchar_t* name) {
        return L"\\\\?\\" + std::filesystem::current_path().wstring() + L"\\" + name;
    }

    static std::string ReadWide(const wchar_t* name) {
        std::ifstream in(std::filesystem::path(Verbatim(name)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The given names in the order the system's search yields them.
    static Names InSearchOrder(const Names& names, const std::string& pattern) {
        Names ordered;
        for (const auto& name : RawSearch(pattern))
            if (std::find(names.begin(), names.end(), name) != names.end()) ordered.push_back(name);
        EXPECT_EQ(ordered.size(), names.size()) << "not all found by the search";
        return ordered;
    }

private:
    std::vector<std::wstring> touched_;
};

TEST_F(WindowsNamesTest, HiddenAndSystemEntriesAndFoldersAreLeftOut) {
    const struct {
        const char* name;
        DWORD attributes;
    } files[] = {
        {"f.dat", FILE_ATTRIBUTE_NORMAL},
        {"h.dat", FILE_ATTRIBUTE_HIDDEN},
        {"s.dat", FILE_ATTRIBUTE_SYSTEM},
        {"hs.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {"r.dat", FILE_ATTRIBUTE_READONLY},
        {"a.dat", FILE_ATTRIBUTE_ARCHIVE},
        {"rh.tpl", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
    };
    for (const auto& file : files) {
        Write(file.name, "");
        ASSERT_TRUE(SetFileAttributesA(file.name, file.attributes)) << file.name;
    }
    ASSERT_TRUE(CreateDirectoryA("x.dat", nullptr));
    ASSERT_TRUE(CreateDirectoryA("y.tpl", nullptr));
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), InSearchOrder({"a.dat", "f.dat", "r.dat"}, "*.dat"));
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    EXPECT_EQ(catalogue.DataFileNames, InSearchOrder({"a.dat", "f.dat", "r.dat"}, "*.dat"));
    EXPECT_TRUE(catalogue.TemplateNames.empty());
    EXPECT_EQ(catalogue.TemplateChoice, -1);
}

TEST_F(WindowsNamesTest, ListsInTheOrderOfTheSystemsSearch) {
    // made in no particular order; names the search may order by case or by
    // their characters rather than their bytes
    const Names names = {"m.dat", "_x.dat", "B.dat", "ab.dat", "\x83\x61.dat", "z.DAT", "\x83\x52.dat",
                         "\x95\x5C.dat", "a.b.dat", "0.dat", "ZARBEL.DAT", "\xB1.dat", "Quelmar.dat"};
    Touch(names);
    const Names searched = RawSearch("*.dat");
    ASSERT_EQ(searched.size(), names.size());
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), searched);
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    EXPECT_EQ(catalogue.DataFileNames, searched);
    const auto zarbel = std::find(searched.begin(), searched.end(), "ZARBEL.DAT") - searched.begin();
    EXPECT_EQ(catalogue.DataFileChoice, zarbel);
}

TEST_F(WindowsNamesTest, APatternAlsoMatchesAShortName) {
    // The short name of a.datx ends in .DAT; notes.dat.bak's ends in .BAK.
    Touch({"a.datx", "b.dat", "notes.dat.bak", "c.tplate"});
    WIN32_FIND_DATAA data;
    HANDLE found = FindFirstFileA("a.datx", &data);
    ASSERT_NE(found, INVALID_HANDLE_VALUE);
    FindClose(found);
    if (data.cAlternateFileName[0] == '\0') GTEST_SKIP() << "this volume makes no short names";
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), InSearchOrder({"a.datx", "b.dat"}, "*.dat"));
    EXPECT_EQ(ListFolderFiles(Folder(), "*.tpl"), (Names{"c.tplate"}));
}

TEST_F(WindowsNamesTest, NamesDifferingOnlyInCaseAreOneFile) {
    Write("Default.tpl", "first");
    Write("DEFAULT.TPL", "1\n2\n3\n4\n5\n6\n7\n");
    EXPECT_EQ(ListFolderFiles(Folder(), "*.tpl"), (Names{"Default.tpl"}));
    EXPECT_EQ(Read("default.tpl"), "1\n2\n3\n4\n5\n6\n7\n");
    // the add finds the template and the data file whatever case it is given
    Write("Zarbel.dat", "");
    const SiteEntryRequest request{"n", "u", RangeMode, "", "ZARBEL.DAT", "A", "B"};
    ASSERT_EQ(AddSiteEntry(Folder(), request), EntryResult::Added);
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), (Names{"Zarbel.dat"}));
    EXPECT_EQ(Read("Zarbel.dat"), "1\r\nn\r\nu\r\n4\r\nA\r\n6\r\nB\r\n");
}

// Names are code page 932: whatever stands in the list, an add under a
// listed name makes no new file, and one under a name listed twice is
// refused.
TEST_F(WindowsNamesTest, AnAddUnderAListedNameReachesNoOtherFile) {
    Write("\x95\x5C.dat", "");  // 表, whose second byte is "\"
    Write("t.tpl", "1\n2\n3\n4\n5\n6\n7\n");
    for (const wchar_t* name : {L"\U0001F600.dat", L"caf\u00E9.dat", L"na\u00EFve.dat"}) {
        HANDLE wide = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(wide, INVALID_HANDLE_VALUE);
        CloseHandle(wide);
    }
    Write("cafe.dat", "");
    const Names listed = ListFolderFiles(Folder(), "*.dat");
    EXPECT_NE(std::find(listed.begin(), listed.end(), "\x95\x5C.dat"), listed.end());
    const std::size_t files = RawSearch("*").size();
    for (const auto& name : listed) {
        const SiteEntryRequest request{"n", "u", TemplateMode, "t.tpl", name, "", ""};
        const EntryResult result = AddSiteEntry(Folder(), request);
        if (std::count(listed.begin(), listed.end(), name) > 1)
            EXPECT_NE(result, EntryResult::Added) << name;
        else
            EXPECT_EQ(result, EntryResult::Added) << name;
        EXPECT_EQ(RawSearch("*").size(), files) << name << " made a new file";
    }
    EXPECT_EQ(Read("cafe.dat").empty(), std::count(listed.begin(), listed.end(), "cafe.dat") != 1);
}

const std::string kJapanese = "\x93\xFA\x96\x7B\x8C\xEA.dat";  // 日本語.dat

// A name is listed as the folder holds it, when it has a code page 932
// form and the system's paths reach that very entry under it.
TEST_F(WindowsNamesTest, ListsOnlyNamesThatHaveAFormAndReachTheirEntry) {
    TouchWide({L"\u65E5\u672C\u8A9E.dat", L"z\u00E4rbel.dat", L"caf\u00E9.dat", L"\uD55C\uAD6D.dat",
               L"\U0001F600.dat", L"a.dat", L"a.dat.", L"b.dat ", L"nul.dat", L"t.tpl."});
    EXPECT_EQ(ListFolderFiles(Folder(), "*.dat"), InSearchOrder({kJapanese, "a.dat"}, "*.dat"));
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    EXPECT_EQ(catalogue.DataFileNames, InSearchOrder({kJapanese, "a.dat"}, "*.dat"));
    EXPECT_TRUE(catalogue.TemplateNames.empty());
}

// A name reaches the one entry whose code page 932 form it is, never a near
// one, and never the entry the system's paths would make of it.
TEST_F(WindowsNamesTest, ANameReachesOnlyTheEntryItNames) {
    TouchWide({L"\u65E5\u672C\u8A9E.dat", L"caf\u00E9.dat", L"z\u00E4rbel.dat", L"a.dat", L"a.dat.", L"t.tpl."});
    Write("t.tpl", "1\n2\n3\n4\n5\n6\n7\n");
    const std::string entry = "1\r\nn\r\nu\r\n4\r\n5\r\n6\r\n7\r\n";
    const struct {
        std::string data;
        std::string templateName;
        EntryResult result;
    } adds[] = {
        {kJapanese, "t.tpl", EntryResult::Added},
        {"cafe.dat", "t.tpl", EntryResult::Added},  // a new file beside café.dat
        {"a.dat.", "t.tpl", EntryResult::DataFileNotOpened},
        {"b.dat ", "t.tpl", EntryResult::DataFileNotOpened},
        {"nul.dat", "t.tpl", EntryResult::DataFileNotOpened},
        {"a.dat", "t.tpl.", EntryResult::TemplateNotOpened},
    };
    for (const auto& add : adds) {
        const SiteEntryRequest request{"n", "u", TemplateMode, add.templateName, add.data, "", ""};
        EXPECT_EQ(AddSiteEntry(Folder(), request), add.result) << add.data << " " << add.templateName;
    }
    EXPECT_EQ(ReadWide(L"\u65E5\u672C\u8A9E.dat"), "old" + entry);
    EXPECT_EQ(Read("cafe.dat"), entry);
    EXPECT_EQ(ReadWide(L"caf\u00E9.dat"), "old");
    EXPECT_EQ(ReadWide(L"a.dat"), "old");
    EXPECT_EQ(ReadWide(L"a.dat."), "old");
    EXPECT_FALSE(Exists("b.dat"));
    // The reset makes its own file and leaves the one it is not.
    ASSERT_TRUE(ResetDataFile(Folder()));
    EXPECT_EQ(Read("zarbel.dat"), "QuelmarDat20\r\n0\r\n");
    EXPECT_EQ(ReadWide(L"z\u00E4rbel.dat"), "old");
}

// At a drive's root the working folder ends in a backslash, and the search
// path and every file's path hold two in a row.
TEST_F(WindowsNamesTest, AtADrivesRootTheListsAndTheAddWorkAsAnywhereElse) {
    const std::string name = "zarbel-root-" + std::to_string(GetCurrentProcessId());
    const std::string data = name + ".dat";
    const std::string templateName = name + ".tpl";
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    Write(data, "");
    Write(templateName, "1\n2\n3\n4\n5\n6\n7\n");

    const FolderCatalogue catalogue = BuildFolderCatalogue();
    EXPECT_EQ(catalogue.WorkFolder, "C:\\");
    EXPECT_EQ(system::PathInFolder(catalogue.WorkFolder, "*.dat"), "C:\\\\*.dat");
    EXPECT_NE(std::find(catalogue.DataFileNames.begin(), catalogue.DataFileNames.end(), data),
              catalogue.DataFileNames.end());
    EXPECT_NE(std::find(catalogue.TemplateNames.begin(), catalogue.TemplateNames.end(), templateName),
              catalogue.TemplateNames.end());
    const SiteEntryRequest request{"n", "u", TemplateMode, templateName, data, "", ""};
    EXPECT_EQ(AddSiteEntry(catalogue.WorkFolder, request), EntryResult::Added);
    EXPECT_EQ(Read("C:\\\\" + data), "1\r\nn\r\nu\r\n4\r\n5\r\n6\r\n7\r\n");

    DeleteFileA(data.c_str());
    DeleteFileA(templateName.c_str());
}

}  // namespace
}  // namespace zarbel
