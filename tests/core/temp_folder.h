#pragma once
// A fresh folder per test, made the current directory for the test's length.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace zarbel::testing {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char previous[PATH_MAX];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        previous_ = previous;
        char pattern[] = "/tmp/zarbel-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // Children that drop root must still reach the files.
        chmod(folder_.c_str(), 0755);
        ASSERT_EQ(chdir(folder_.c_str()), 0);
    }

    void TearDown() override {
        ASSERT_EQ(chdir(previous_.c_str()), 0);
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    // The folder's path; plain ASCII, so its code page 932 form is the same.
    const std::string& Folder() const { return folder_; }

    // Names are code page 932 bytes only where they are ASCII; tests that need
    // other names give the UTF-8 form the file system holds.
    static void Write(const std::string& name, std::string_view bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << name;
    }

    static std::string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool Exists(const std::string& name) {
        struct stat info {};
        return lstat(name.c_str(), &info) == 0;
    }

private:
    std::string previous_;
    std::string folder_;
};

}  // namespace zarbel::testing
