/*
 * Makes the throwaway folders that tests work in and moves whole files between strings and disk. A
 * TempFolder owns its folder from construction to destruction; TempFolderTest holds one and makes
 * it the current directory, so its static helpers can work with relative names. NativeName
 * converts code page 932 names on Windows only and passes them through elsewhere, so on POSIX a
 * test calls OnDisk first to get the UTF-8 form.
 */
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "core/system/code_page.h"

namespace zarbel::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
    // A name of its own: creating it fails when it is taken.
    std::random_device random;
    const fs::path temp = fs::temp_directory_path();
    for (int tries = 0;; ++tries) {
        path_ = temp / (std::string(prefix) + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(path_, error)) break;
        // A name already taken and a folder that cannot be made both end up here, so the attempts
        // are bounded: the 101st failure ends the process.
        if (tries == 100) std::abort();
    }
    // Children that drop root must still reach the files.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
#ifdef _WIN32
    // Read-only files could not be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        SetFileAttributesW(it->path().c_str(),
                           it->is_directory(ignored) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL);
#endif
    // A test may have taken the owner's rights away, and without them the contents could not be
    // removed. Errors are ignored because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, std::string_view bytes) const { WriteFile(*this / name, bytes); }

std::string TempFolder::Read(const std::string& name) const { return ReadFile(*this / name); }

fs::path TempFolder::NativeName(const std::string& cp932) {
#ifdef _WIN32
    if (cp932.empty()) return {};
    // The first call only measures and the second fills. With the size given explicitly, no
    // closing zero is counted.
    const int length = MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), wide.data(), length);
    return wide;
#else
    return cp932;
#endif
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failure marks the test as failed but lets it go on.
    EXPECT_TRUE(out.good()) << path;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempFolderTest::SetUp() {
    previous_ = fs::current_path();
    folder_.emplace();
    folderName_ = folder_->Path().string();
    fs::current_path(folder_->Path());
}

void TempFolderTest::TearDown() {
    // The folder must not be the current directory when it goes: Windows would refuse to remove
    // it, and elsewhere the process would be left in a deleted one.
    fs::current_path(previous_);
    folder_.reset();
}

std::string TempFolderTest::OnDisk(std::string_view cp932) {
#ifdef _WIN32
    return std::string(cp932);
#else
    return system::Cp932ToUtf8(cp932).value();
#endif
}

void TempFolderTest::Write(const std::string& name, std::string_view bytes) { WriteFile(Path(name), bytes); }

std::string TempFolderTest::Read(const std::string& name) { return ReadFile(Path(name)); }

bool TempFolderTest::Exists(const std::string& name) {
#ifdef _WIN32
    return GetFileAttributesW(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat info {};
    // lstat looks at a link itself, where stat would report a dangling one as missing.
    return lstat(name.c_str(), &info) == 0;
#endif
}

}  // namespace zarbel::testing
