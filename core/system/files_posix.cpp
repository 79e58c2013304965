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
#include "core/text.h"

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

// A pattern that is "*" and a plain ending, as "*.dat", is decided by the
// name's end alone: the same answer as above without the search.
bool IsSuffixPattern(std::string_view pattern) {
    return pattern.size() > 1 && pattern[0] == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos;
}

bool MatchesSuffix(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::size_t start = name.size() - suffix.size();
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (AsciiUpper(name[start + i]) != AsciiUpper(suffix[i])) return false;
    return true;
}

// As an NTFS directory lists names: compared with a-z taken as A-Z, ties
// broken by the raw bytes. The second byte of a double-byte character is no
// letter, whatever its value. The key holds the name as compared.
std::string ListingKey(std::string_view name) {
    std::string key(name);
    bool secondByte = false;
    for (char& c : key) {
        if (!secondByte) c = AsciiUpper(c);
        secondByte = !secondByte && IsLeadByte(static_cast<unsigned char>(c));
    }
    return key;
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

namespace {

// What a search found for one pattern, in search order, column by column.
struct DirectoryListing {
    std::vector<std::string> names;
    std::vector<bool> directory;
    std::vector<bool> hidden;
};

// One pass over the folder for all patterns; with plainOnly, directories and
// hidden entries are passed over at once. The entry's type comes from the
// directory itself, so a plain file costs no look at its inode. The names and
// their sort keys are kept back to back, so a large folder takes few pages:
// each page first touched costs a fault.
bool ScanFolder(std::string_view folder, const std::vector<std::string_view>& patterns, bool plainOnly,
                std::vector<DirectoryListing>& found) {
    found.assign(patterns.size(), {});
    const auto nativeFolder = NativePath(folder);
    if (!nativeFolder) return false;
    std::vector<std::string> nativePatterns;
    for (const std::string_view pattern : patterns) {
        auto native = Cp932ToUtf8(pattern);
        if (!native) return false;
        nativePatterns.push_back(std::move(*native));
    }

    std::unique_ptr<DIR, DirCloser> dir(opendir(nativeFolder->c_str()));
    if (!dir) return false;

    struct Found {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t pattern;
        bool directory;
        bool hidden;
    };
    std::vector<Found> entries;
    std::string names;
    std::string keys;
    // Room by the directory's own size, which bounds its names: reserved
    // pages cost nothing until written, while growing would copy them all.
    struct stat folderInfo {};
    if (fstat(dirfd(dir.get()), &folderInfo) == 0 && folderInfo.st_size > 0) {
        const auto bound = std::min<std::size_t>(static_cast<std::size_t>(folderInfo.st_size), std::size_t{1} << 26);
        names.reserve(bound);
        keys.reserve(bound);
        entries.reserve(bound / 16);
    }
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        const bool hidden = name.front() == '.';
        if (plainOnly && hidden) continue;
        for (std::size_t p = 0; p < nativePatterns.size(); ++p) {
            const std::string_view pattern = nativePatterns[p];
            const bool matches = IsSuffixPattern(pattern) ? MatchesSuffix(name, pattern.substr(1))
                                                          : MatchesPattern(name, pattern);
            if (!matches) continue;
            if (name.find_first_of("\r\n") != std::string_view::npos) break;
            const bool directory = IsDirectoryEntry(dir.get(), entry);
            if (plainOnly && directory) break;
            const auto converted = Utf8ToCp932(name);
            if (!converted) break;
            entries.push_back({static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(converted->size()),
                               static_cast<std::uint32_t>(p), directory, hidden});
            names += *converted;
            keys += ListingKey(*converted);
        }
    }
    const auto view = [](const std::string& bytes, const Found& entry) {
        return std::string_view(bytes).substr(entry.offset, entry.length);
    };
    std::sort(entries.begin(), entries.end(), [&](const Found& a, const Found& b) {
        if (a.pattern != b.pattern) return a.pattern < b.pattern;
        if (const int order = view(keys, a).compare(view(keys, b)); order != 0) return order < 0;
        return view(names, a) < view(names, b);
    });
    std::vector<std::size_t> counts(patterns.size());
    for (const Found& entry : entries) ++counts[entry.pattern];
    for (std::size_t p = 0; p < patterns.size(); ++p) found[p].names.reserve(counts[p]);
    for (const Found& entry : entries) {
        DirectoryListing& listing = found[entry.pattern];
        listing.names.emplace_back(view(names, entry));
        if (plainOnly) continue;
        listing.directory.push_back(entry.directory);
        listing.hidden.push_back(entry.hidden);
    }
    return true;
}

}  // namespace

bool SearchDirectory(std::string_view searchPath,
                     const std::function<void(const DirectoryEntry&)>& visit) {
    const std::size_t slash = searchPath.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? "." : searchPath.substr(0, slash);
    if (slash == 0) folder = "/";
    const std::string_view pattern = slash == std::string_view::npos ? searchPath : searchPath.substr(slash + 1);
    std::vector<DirectoryListing> found;
    if (!ScanFolder(folder, {pattern}, false, found)) return false;
    const DirectoryListing& listing = found.front();
    DirectoryEntry entry;
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
        entry.name = listing.names[i];
        entry.directory = listing.directory[i];
        entry.hidden = listing.hidden[i];
        visit(entry);
    }
    return true;
}

bool ListPlainFiles(std::string_view folder, const std::vector<std::string_view>& patterns,
                    std::vector<std::vector<std::string>>& names) {
    std::vector<DirectoryListing> found;
    const bool searched = ScanFolder(folder, patterns, true, found);
    names.clear();
    for (DirectoryListing& listing : found) names.push_back(std::move(listing.names));
    return searched;
}

File::File(Handle handle) : handle_(handle), open_(handle >= 0) {}

std::ptrdiff_t File::Read(char* buffer, std::size_t size) {
    if (!open_) return -1;
    for (;;) {
        const ssize_t got = read(handle_, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool File::Write(const char* data, std::size_t size, AppendedBytes* appended) {
    if (!open_) return false;
    while (size > 0) {
        const ssize_t put = write(handle_, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After an append the offset stands right behind the bytes written.
        if (appended != nullptr) appended->Add(lseek(handle_, 0, SEEK_CUR) - put, put);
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
