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
#include "core/system/stop_request.h"
#include "core/system/work_folder.h"

namespace zarbel::system {

namespace {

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

// What an entry is, from the directory where it tells, else from the inode
// behind it (links are followed).
enum class EntryKind { Regular, Directory, Other, Gone };

EntryKind KindOf(int folder, const dirent* entry) {
    switch (entry->d_type) {
        case DT_REG: return EntryKind::Regular;
        case DT_DIR: return EntryKind::Directory;
        case DT_LNK:
        case DT_UNKNOWN: break;
        default: return EntryKind::Other;
    }
    // Only links and file systems without types need a look at the inode.
    struct stat info {};
    if (fstatat(folder, entry->d_name, &info, 0) != 0) return EntryKind::Gone;
    if (S_ISREG(info.st_mode)) return EntryKind::Regular;
    return S_ISDIR(info.st_mode) ? EntryKind::Directory : EntryKind::Other;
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
    std::vector<bool> other;
};

// One pass over the folder for all patterns; with plainOnly, hidden entries
// and anything but a regular file are passed over at once. The entry's type
// comes from the directory itself, so a plain file costs no look at its inode. The names and
// their sort keys are kept back to back, so a large folder takes few pages:
// each page first touched costs a fault.
bool ScanFolder(std::string_view folder, const std::vector<std::string_view>& patterns, bool plainOnly,
                std::vector<DirectoryListing>& found) {
    found.assign(patterns.size(), {});
    std::vector<std::string> nativePatterns;
    for (const std::string_view pattern : patterns) {
        auto native = Cp932ToUtf8(pattern);
        if (!native) return false;
        nativePatterns.push_back(std::move(*native));
    }

    const Folder opened = OpenWorkFolder(folder);
    if (!opened.IsOpen()) return false;
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(dup(opened.fd)));
    if (!dir) return false;

    struct Found {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t pattern;
        bool directory;
        bool hidden;
        bool other;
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
            const EntryKind kind = KindOf(dirfd(dir.get()), entry);
            if (plainOnly && kind != EntryKind::Regular) break;
            const auto converted = Utf8ToCp932(name);
            if (!converted) break;
            entries.push_back({static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(converted->size()),
                               static_cast<std::uint32_t>(p), kind == EntryKind::Directory, hidden,
                               kind != EntryKind::Regular && kind != EntryKind::Directory});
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
        listing.other.push_back(entry.other);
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
        entry.system = listing.other[i];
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
        if (StopRequested()) return -1;
    }
}

bool File::Write(const char* data, std::size_t size, AppendedBytes* appended) {
    if (!open_) return false;
    while (size > 0) {
        const ssize_t put = write(handle_, data, size);
        if (put < 0) {
            if (errno == EINTR && !StopRequested()) continue;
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

bool File::SameFileAs(const File& other) const {
    struct stat mine {};
    struct stat theirs {};
    return open_ && other.open_ && fstat(handle_, &mine) == 0 && fstat(other.handle_, &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

}  // namespace zarbel::system
