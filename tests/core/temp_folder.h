#pragma once
// A fresh folder per test, made the current directory for the test's length.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "core/system/code_page.h"

namespace zarbel::testing {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        char previous[MAX_PATH];
        ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
        previous_ = previous;
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
        std::random_device random;
        do {
            folder_ = std::string(temp) + "zarbel-test-" + std::to_string(random());
        } while (!CreateDirectoryA(folder_.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str())) << folder_;
#else
        char previous[PATH_MAX];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        previous_ = previous;
        char pattern[] = "/tmp/zarbel-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // Children that drop root must still reach the files.
        chmod(folder_.c_str(), 0755);
        ASSERT_EQ(chdir(folder_.c_str()), 0);
#endif
    }

    void TearDown() override {
        std::error_code ignored;
#ifdef _WIN32
        ASSERT_TRUE(SetCurrentDirectoryA(previous_.c_str()));
        // Read-only files could not be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(folder_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            SetFileAttributesW(it->path().c_str(), it->is_directory(ignored) ? FILE_ATTRIBUTE_DIRECTORY
                                                                             : FILE_ATTRIBUTE_NORMAL);
#else
        ASSERT_EQ(chdir(previous_.c_str()), 0);
#endif
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    // The folder's path; plain ASCII, so its code page 932 form is the same.
    const std::string& Folder() const { return folder_; }

    // The name a test gives Write, Read and Exists for a code page 932 name:
    // Windows takes it as it is, POSIX file systems hold its UTF-8 form.
    static std::string OnDisk(std::string_view cp932) {
#ifdef _WIN32
        return std::string(cp932);
#else
        return system::Cp932ToUtf8(cp932).value();
#endif
    }

    // A name as the system's wide calls take it: code page 932 named, so
    // that the tests read the same under any ANSI code page.
#ifdef _WIN32
    static std::filesystem::path Path(const std::string& name) {
        if (name.empty()) return {};
        const int length = MultiByteToWideChar(932, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(932, 0, name.data(), static_cast<int>(name.size()), wide.data(), length);
        return wide;
    }
#else
    static std::filesystem::path Path(const std::string& name) { return name; }
#endif

    static void Write(const std::string& name, std::string_view bytes) {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << name;
    }

    static std::string Read(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool Exists(const std::string& name) {
#ifdef _WIN32
        return GetFileAttributesW(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
        struct stat info {};
        return lstat(name.c_str(), &info) == 0;
#endif
    }

private:
    std::string previous_;
    std::string folder_;
};

}  // namespace zarbel::testing
