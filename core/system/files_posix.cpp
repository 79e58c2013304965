#include "core/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "core/system/code_page.h"

namespace zarbel::system {

namespace {

std::optional<std::string> NativePath(std::string_view path) { return Cp932ToUtf8(path); }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Wildcard match as the Windows search does it for plain names: "*" any run,
// "?" one character, letters in any case.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += std::min(Utf8Length(static_cast<unsigned char>(name[n])), name.size() - n);
        } else if (p < pattern.size() && AsciiUpper(pattern[p]) == AsciiUpper(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// As an NTFS directory lists names: compared with a-z taken as A-Z, ties
// broken by the raw bytes. The second byte of a double-byte character is no
// letter, whatever its value.
bool ListsBefore(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    bool secondByte = false;
    for (std::size_t i = 0; i < common; ++i) {
        const auto ua = static_cast<unsigned char>(secondByte ? a[i] : AsciiUpper(a[i]));
        const auto ub = static_cast<unsigned char>(secondByte ? b[i] : AsciiUpper(b[i]));
        if (ua != ub) return ua < ub;
        secondByte = !secondByte && IsCp932LeadByte(ua);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool IsDirectoryEntry(DIR* dir, const dirent* entry) {
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
    // Only links and file systems without types need a look at the inode.
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, 0) != 0) return false;
    return S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<std::string> CurrentDirectory() {
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    if (!cwd) return std::nullopt;
    return Utf8ToCp932(cwd.get());
}

bool SearchDirectory(std::string_view searchPath,
                     const std::function<void(const DirectoryEntry&)>& visit) {
    const std::size_t slash = searchPath.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? "." : searchPath.substr(0, slash);
    if (slash == 0) folder = "/";
    const std::string_view patternCp932 =
        slash == std::string_view::npos ? searchPath : searchPath.substr(slash + 1);
    const auto nativeFolder = NativePath(folder);
    const auto pattern = Cp932ToUtf8(patternCp932);
    if (!nativeFolder || !pattern) return false;

    std::unique_ptr<DIR, DirCloser> dir(opendir(nativeFolder->c_str()));
    if (!dir) return false;

    std::vector<DirectoryEntry> entries;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (!MatchesPattern(name, *pattern)) continue;
        if (name.find_first_of("\r\n") != std::string_view::npos) continue;
        auto converted = Utf8ToCp932(name);
        if (!converted) continue;
        DirectoryEntry found;
        found.name = std::move(*converted);
        found.directory = IsDirectoryEntry(dir.get(), entry);
        found.hidden = name.front() == '.';
        entries.push_back(std::move(found));
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return ListsBefore(a.name, b.name); });
    for (const auto& entry : entries) visit(entry);
    return true;
}

File::File(Handle handle) : handle_(handle), open_(handle >= 0) {}

File::~File() { Close(); }

File::File(File&& other) noexcept : handle_(other.handle_), open_(other.open_) { other.open_ = false; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        open_ = other.open_;
        other.open_ = false;
    }
    return *this;
}

bool File::IsOpen() const { return open_; }

std::ptrdiff_t File::Read(char* buffer, std::size_t size) {
    if (!open_) return -1;
    for (;;) {
        const ssize_t got = read(handle_, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool File::Write(const char* data, std::size_t size) {
    if (!open_) return false;
    while (size > 0) {
        const ssize_t put = write(handle_, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool File::Close() {
    if (!open_) return true;
    open_ = false;
    return close(handle_) == 0;
}

std::int64_t File::Size() const {
    if (!open_) return -1;
    struct stat info {};
    if (fstat(handle_, &info) != 0) return -1;
    return info.st_size;
}

bool File::Truncate(std::int64_t length) { return open_ && ftruncate(handle_, length) == 0; }

bool File::IsDirectory() const {
    if (!open_) return false;
    struct stat info {};
    return fstat(handle_, &info) == 0 && S_ISDIR(info.st_mode);
}

File OpenForReading(std::string_view path) {
    const auto native = NativePath(path);
    if (!native) return File();
    File file(open(native->c_str(), O_RDONLY | O_CLOEXEC));
    // Opening a folder for reading succeeds here; on the target it fails.
    if (file.IsOpen() && file.IsDirectory()) return File();
    return file;
}

File OpenForAppending(std::string_view path, bool* created) {
    *created = false;
    const auto native = NativePath(path);
    if (!native) return File();
    // Retried because the file may come and go between the two opens.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = open(native->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) return File(fd);
        if (errno != ENOENT) return File();
        const int made = open(native->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made >= 0) {
            *created = true;
            return File(made);
        }
        if (errno != EEXIST) return File();
    }
    // Still both missing and present: a link without a target, which O_EXCL
    // never follows. Appending makes the target, as a shell's ">>" does.
    return File(open(native->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
}

File OpenForWriting(std::string_view path) {
    const auto native = NativePath(path);
    if (!native) return File();
    return File(open(native->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

bool RemoveFile(std::string_view path) {
    const auto native = NativePath(path);
    return native && unlink(native->c_str()) == 0;
}

}  // namespace zarbel::system
