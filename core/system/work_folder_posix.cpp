#include "core/system/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "core/system/code_page.h"
#include "core/system/stop_request.h"
#include "core/system/test_pause.h"
#include "core/text.h"

namespace zarbel::system {

Folder::~Folder() {
    if (fd >= 0) close(fd);
}

Folder::Folder(Folder&& other) noexcept : fd(other.fd) { other.fd = -1; }

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) close(fd);
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

bool Folder::IsOpen() const { return fd >= 0; }

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

Folder FolderAt(int at, const char* name) {
    Folder folder;
    folder.fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folder;
}

// Code page 932 characters that more than one character converts to, so
// that their form names no single spelling: 0x5C from "\" and U+00A5,
// 0x7E from "~" and U+203E, 0x81 0x60 from U+301C and U+FF5E, and so on.
bool HasOneSpelling(std::string_view cp932) {
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        if (byte == 0x5C || byte == 0x7E) return false;
        if (!IsLeadByte(byte) || i + 1 >= cp932.size()) continue;
        const auto second = static_cast<unsigned char>(cp932[++i]);
        if (byte != 0x81) continue;
        switch (second) {
            case 0x5C: case 0x60: case 0x61: case 0x7C: case 0x91: case 0x92: case 0xCA: return false;
            default: break;
        }
    }
    return true;
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

ResolvedName ResolveIn(int folder, std::string_view name) {
    ResolvedName resolved;
    if (!IsPlainName(name)) return resolved;
    auto spelling = Cp932ToUtf8(name);
    if (!spelling) return resolved;
    if (HasOneSpelling(name)) {
        // Only this spelling has the name's form: no need to read the folder.
        struct stat info {};
        resolved.lookup = fstatat(folder, spelling->c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? NameLookup::Found
                                                                                                : NameLookup::Missing;
        resolved.native = std::move(*spelling);
        return resolved;
    }
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(dup(folder)));
    if (!dir) return resolved;
    int found = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view entryName(entry->d_name);
        if (entryName.size() < name.size()) continue;  // never shorter than its code page 932 form
        const auto form = Utf8ToCp932(entryName);
        if (!form || *form != name) continue;
        if (++found > 1) return {NameLookup::Ambiguous, {}};
        resolved.native.assign(entryName);
    }
    resolved.lookup = found == 1 ? NameLookup::Found : NameLookup::Missing;
    return resolved;
}

// Where the bytes of a name finally stand once its links are followed: the
// folder and the last name, which may be missing.
struct Place {
    Folder folder;
    std::string name;
};

std::optional<Place> FollowLinks(int folder, const std::string& name) {
    Place place{FolderAt(folder, "."), name};
    for (int hop = 0; hop < 40 && place.folder.IsOpen(); ++hop) {
        struct stat info {};
        if (fstatat(place.folder.fd, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode))
            return place;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlinkat(place.folder.fd, place.name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = target.rfind('/');
        if (slash == std::string::npos) {
            place.name = target;
            continue;
        }
        const std::string folderPart = slash == 0 ? "/" : target.substr(0, slash);
        place.folder = FolderAt(place.folder.fd, folderPart.c_str());
        place.name = target.substr(slash + 1);
    }
    return std::nullopt;
}

bool IsRegular(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Opens without waiting on a pipe or a device: what is not a regular file
// is not opened at all where that can be seen beforehand, and is closed
// again where it cannot.
File OpenRegular(int folder, const std::string& name, int flags) {
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, 0) == 0 && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return File();
    }
    const int fd = openat(folder, name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return File();
    File file(fd);
    if (!IsRegular(fd)) {
        file = File();
        errno = EINVAL;
        return file;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Takes the lock that this program's writers share, waiting a bounded time.
OpenOutcome LockExclusive(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LockWaitMilliseconds);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return OpenOutcome::Opened;
        if (errno != EWOULDBLOCK && errno != EINTR) return OpenOutcome::NotOpened;
        if (StopRequested()) return OpenOutcome::NotOpened;
        if (std::chrono::steady_clock::now() >= deadline) return OpenOutcome::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

Folder OpenWorkFolder(std::string_view workFolder) {
    const auto current = CurrentDirectory();
    if (workFolder == "." || (current && *current == workFolder)) return FolderAt(AT_FDCWD, ".");
    // Another folder: each part of its name is found as the entry it stands for.
    Folder folder = FolderAt(AT_FDCWD, !workFolder.empty() && workFolder.front() == '/' ? "/" : ".");
    while (folder.IsOpen() && !workFolder.empty()) {
        const std::size_t slash = workFolder.find('/');
        const std::string_view part = workFolder.substr(0, slash);
        workFolder.remove_prefix(slash == std::string_view::npos ? workFolder.size() : slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            folder = FolderAt(folder.fd, "..");
            continue;
        }
        const ResolvedName found = ResolveIn(folder.fd, part);
        if (found.lookup != NameLookup::Found) return Folder();
        folder = FolderAt(folder.fd, found.native.c_str());
    }
    return folder;
}

ResolvedName ResolveName(const Folder& folder, std::string_view name) {
    if (!folder.IsOpen()) return {};
    return ResolveIn(folder.fd, name);
}

File OpenForReading(const Folder& folder, const ResolvedName& name) {
    if (!folder.IsOpen() || name.lookup != NameLookup::Found) return File();
    return OpenRegular(folder.fd, name.native, O_RDONLY);
}

LockedAppend OpenForAppendingLocked(const Folder& folder, const ResolvedName& name, bool create) {
    LockedAppend opened;
    if (!folder.IsOpen() || name.native.empty() || name.lookup == NameLookup::Ambiguous) return opened;
    // Retried because the file may come and go, or be replaced, meanwhile.
    for (int attempt = 0; attempt < 8; ++attempt) {
        opened = LockedAppend();
        File file = OpenRegular(folder.fd, name.native, O_WRONLY | O_APPEND);
        if (!file.IsOpen()) {
            if (errno != ENOENT || !create) return opened;
            // Missing, or a link whose target is: made where the link points.
            auto place = FollowLinks(folder.fd, name.native);
            if (!place) return opened;
            const int made = openat(place->folder.fd, place->name.c_str(),
                                    O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (made < 0) {
                if (errno == EEXIST) continue;
                return opened;
            }
            file = File(made);
            opened.created = true;
            opened.createdIn = std::move(place->folder);
            opened.createdName = std::move(place->name);
        }
        opened.outcome = LockExclusive(file.NativeHandle());
        if (opened.outcome != OpenOutcome::Opened) {
            // Another writer holds the file, even one this made: it stays.
            opened.created = false;
            return opened;
        }
        // While this waited, a reset may have put a new file in its place.
        struct stat held {};
        struct stat named {};
        if (fstat(file.NativeHandle(), &held) == 0 && fstatat(folder.fd, name.native.c_str(), &named, 0) == 0 &&
            SameInode(held, named)) {
            opened.file = std::move(file);
            return opened;
        }
    }
    opened = LockedAppend();
    return opened;
}

void RemoveCreated(LockedAppend& opened) {
    if (opened.created && opened.file.IsOpen() && opened.file.Size() == 0) {
        struct stat held {};
        struct stat placed {};
        if (fstat(opened.file.NativeHandle(), &held) == 0 &&
            fstatat(opened.createdIn.fd, opened.createdName.c_str(), &placed, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameInode(held, placed))
            unlinkat(opened.createdIn.fd, opened.createdName.c_str(), 0);
    }
    opened.created = false;
    static_cast<void>(opened.file.Close());
}

namespace {

bool WriteAll(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t put = pwrite(fd, bytes.data(), bytes.size(), at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
        at += put;
    }
    return true;
}

// A new hidden file beside the one to replace.
int CreateBeside(const Place& place, std::string& tempName) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
        tempName = "." + place.name + suffix;
        const int fd = openat(place.folder.fd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// For a folder that takes no new file: the bytes are written over the
// file's start and the rest cut off. What was overwritten is put back when
// that fails.
bool ReplaceInPlace(int fd, std::string_view bytes) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return false;
    const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(info.st_size), bytes.size());
    std::string before(kept, '\0');
    if (pread(fd, before.data(), kept, 0) != static_cast<ssize_t>(kept)) return false;
    if (WriteAll(fd, bytes, 0) && !StopRequested() && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
        fsync(fd) == 0)
        return true;
    static_cast<void>(WriteAll(fd, before, 0));
    static_cast<void>(ftruncate(fd, info.st_size));
    return false;
}

}  // namespace

ReplaceOutcome ReplaceContent(const Folder& folder, const ResolvedName& name, std::string_view bytes) {
    // The file now there is locked first, made empty when missing, so that
    // appends wait for the replacement and then find the new file.
    LockedAppend held = OpenForAppendingLocked(folder, name, true);
    if (held.outcome == OpenOutcome::Busy) return ReplaceOutcome::Busy;
    if (held.outcome != OpenOutcome::Opened) return ReplaceOutcome::NotWritten;
    const auto place = FollowLinks(folder.fd, name.native);
    struct stat info {};
    if (!place || !place->folder.IsOpen() || fstat(held.file.NativeHandle(), &info) != 0) {
        RemoveCreated(held);
        return ReplaceOutcome::NotWritten;
    }
    std::string tempName;
    const int temp = CreateBeside(*place, tempName);
    if (temp < 0) {
        bool done = false;
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            // The appending handle cannot write at the start; one that can,
            // on the same file.
            File same(openat(place->folder.fd, place->name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
            done = same.IsOpen() && same.SameFileAs(held.file) && ReplaceInPlace(same.NativeHandle(), bytes);
            done = same.Close() && done;
        }
        if (!done) RemoveCreated(held);
        return done ? ReplaceOutcome::Replaced : ReplaceOutcome::NotWritten;
    }
    bool written = WriteAll(temp, bytes, 0);
    // The owner only changes for root; the permission bits always follow.
    const bool ownerKept = fchown(temp, info.st_uid, info.st_gid) == 0;
    static_cast<void>(ownerKept);
    written = written && fchmod(temp, info.st_mode & 07777) == 0 && fsync(temp) == 0;
    written = close(temp) == 0 && written;
    if (written) PauseForTests("content-written");
    if (!written || StopRequested() ||
        renameat(place->folder.fd, tempName.c_str(), place->folder.fd, place->name.c_str()) != 0) {
        unlinkat(place->folder.fd, tempName.c_str(), 0);
        RemoveCreated(held);
        return ReplaceOutcome::NotWritten;
    }
    // The new name itself must outlive a crash as well.
    fsync(place->folder.fd);
    return ReplaceOutcome::Replaced;
}

}  // namespace zarbel::system
