#pragma once
// A fresh folder among the system's temporary ones for one test, removed
// with everything in it; as a fixture, also the current directory for the
// test's length.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zarbel::testing {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "zarbel-test-");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / NativeName(name); }

    // Names are code page 932, as the core takes them.
    void Write(const std::string& name, std::string_view bytes) const;
    std::string Read(const std::string& name) const;

    // A code page 932 name as the system's calls take it: Windows' wide
    // calls, so that the tests read the same under any ANSI code page.
    static std::filesystem::path NativeName(const std::string& cp932);

private:
    std::filesystem::path path_;
};

// Whole files as bytes; an unreadable file reads as empty.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder's path; plain ASCII, so its code page 932 form is the same.
    const std::string& Folder() const { return folderName_; }

    // The name a test gives Write, Read and Exists for a code page 932 name:
    // Windows takes it as it is, POSIX file systems hold its UTF-8 form.
    static std::string OnDisk(std::string_view cp932);
    static std::filesystem::path Path(const std::string& name) { return TempFolder::NativeName(name); }

    // Relative to the current directory, the folder while the test runs.
    static void Write(const std::string& name, std::string_view bytes);
    static std::string Read(const std::string& name);
    // Links too, whether their target is there or not.
    static bool Exists(const std::string& name);

private:
    std::optional<TempFolder> folder_;
    std::string folderName_;
    std::filesystem::path previous_;
};

}  // namespace zarbel::testing
