/*
 * Reaches files through open folder descriptors and the system's at calls, so a name is looked up
 * in the folder held even after that folder was renamed. A code page 932 name is first resolved to
 * the entry's own UTF-8 bytes; those are then opened, followed through links or given to the
 * primitives at the end. The primitives tell failure by their result and leave the cause in errno,
 * so LastSystemError must be read before another call changes it. The captured working folder is
 * the state kept between calls.
 */
#include "core/system/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>

#include "core/system/code_page.h"
#include "core/system/file_primitives.h"

namespace zarbel::system {

Folder::~Folder() {
    if (fd >= 0) close(fd);
}

// The source is left at -1, or both destructors would close the same descriptor.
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

// O_DIRECTORY makes the open fail on anything but a folder; the result is then not open, which
// callers test for.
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
        // The second byte is consumed here, so that it is not judged as a character of its own: in
        // 0x83 0x5C the 0x5C is half of one character and no backslash.
        const auto second = static_cast<unsigned char>(cp932[++i]);
        if (byte != 0x81) continue;
        switch (second) {
            case 0x5C: case 0x60: case 0x61: case 0x7C: case 0x91: case 0x92: case 0xCA: return false;
            default: break;
        }
    }
    return true;
}

// A slash would lead the at calls into another folder, and a NUL would cut the name short in
// c_str().
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// An early return leaves Missing with an empty native name, which OpenForAppendingLocked refuses,
// so nothing is created under a name that has no certain spelling.
ResolvedName ResolveIn(int folder, std::string_view name) {
    ResolvedName resolved;
    if (!IsPlainName(name)) return resolved;
    auto spelling = Cp932ToUtf8(name);
    if (!spelling) return resolved;
    if (HasOneSpelling(name)) {
        // Only this spelling has the name's form: no need to read the folder.
        struct stat info {};
        // A link counts as found even when its target is missing. When the entry is missing, the
        // spelling is still returned, since a writer may create the file under it.
        resolved.lookup = fstatat(folder, spelling->c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? NameLookup::Found
                                                                                                : NameLookup::Missing;
        resolved.native = std::move(*spelling);
        return resolved;
    }
    // closedir closes the descriptor the stream was given, so the stream gets a duplicate and the
    // caller's folder stays open.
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
    // When nothing matched, the native name stays empty: several spellings are possible and none
    // can be chosen.
    resolved.lookup = found == 1 ? NameLookup::Found : NameLookup::Missing;
    return resolved;
}

// Goes one link at a time to the folder and name where the chain ends. That last entry need not
// exist, so a link's missing target can be created, and a replace changes the target and not the
// link. A loop of links runs out of its 40 hops and gives nullopt.
std::optional<Place> FollowLinks(int folder, const std::string& name) {
    Place place{FolderAt(folder, "."), name};
    for (int hop = 0; hop < 40 && place.folder.IsOpen(); ++hop) {
        struct stat info {};
        if (fstatat(place.folder.fd, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode))
            return place;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlinkat(place.folder.fd, place.name.c_str(), target.data(), target.size());
        // readlinkat cuts a long target without an error, so a result that fills the whole buffer
        // may be incomplete and is refused.
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = target.rfind('/');
        if (slash == std::string::npos) {
            place.name = target;
            continue;
        }
        // A target "../data/a.txt" opens "../data" from the link's own folder and goes on with
        // "a.txt"; "/a.txt" has its slash at 0 and opens the root.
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
    // The entry may have changed since the check above; O_NONBLOCK keeps the open from waiting if
    // it is a pipe by now.
    const int fd = openat(folder, name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return File();
    File file(fd);
    if (!IsRegular(fd)) {
        file = File();
        // Set after the file is let go, because closing may change errno.
        errno = EINVAL;
        return file;
    }
    // Only the open had to be non-blocking; later reads and writes run in the ordinary mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

}  // namespace

namespace {

// The working folder as captured: the name it had then, and the folder.
struct HeldFolder {
    std::string name;
    Folder folder;
};

HeldFolder& Held() {
    static HeldFolder held;
    return held;
}

}  // namespace

void HoldWorkFolder(std::string_view name) {
    Folder folder = FolderAt(AT_FDCWD, ".");
    // When the current directory cannot be opened, an earlier capture stays in force.
    if (folder.IsOpen()) Held() = {std::string(name), std::move(folder)};
}

Folder OpenWorkFolder(std::string_view workFolder) {
    // A descriptor of its own, so that each listing reads from the start.
    const HeldFolder& held = Held();
    if (held.folder.IsOpen() && workFolder == held.name) return FolderAt(held.folder.fd, ".");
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
            // The new folder is opened through the old descriptor before the assignment closes the
            // old one.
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

// The primitives the writers' rules are written on.

int LastSystemError() { return errno; }
void SetSystemError(int error) { errno = error; }
bool IsMissing(int error) { return error == ENOENT; }
bool IsTaken(int error) { return error == EEXIST; }
bool IsNotAllowed(int error) { return error == EACCES || error == EPERM || error == EROFS; }

namespace {

// An inode number is unique only within its device, so both are needed to tell files apart.
FileIdentity IdentityOfInfo(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

bool IdentityOf(const File& file, FileIdentity& identity) {
    struct stat info {};
    if (!file.IsOpen() || fstat(file.NativeHandle(), &info) != 0) return false;
    identity = IdentityOfInfo(info);
    return true;
}

// Links are followed, so a link's name gives the identity of its target, the same as a descriptor
// opened through that link.
bool IdentityAt(const Folder& folder, const NativeName& name, FileIdentity& identity) {
    struct stat info {};
    if (fstatat(folder.fd, name.c_str(), &info, 0) != 0) return false;
    identity = IdentityOfInfo(info);
    return true;
}

// A link without a target still occupies its name and counts as existing.
bool ExistsAt(const Folder& folder, const NativeName& name) {
    struct stat info {};
    return fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<Place> FollowLinks(const Folder& folder, const NativeName& name) {
    return FollowLinks(folder.fd, name);
}

File OpenAppending(const Folder& folder, const NativeName& name) {
    return OpenRegular(folder.fd, name, O_WRONLY | O_APPEND);
}

// O_EXCL makes a file that appeared meanwhile fail with EEXIST, on which OpenForAppendingLocked
// starts again and opens that file.
File CreateAppending(const Folder& folder, const NativeName& name) {
    return File(openat(folder.fd, name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

// Opened without O_APPEND: on Linux, pwrite to a file in append mode adds at the end whatever
// offset is given, so WriteAt could not rewrite the start.
File OpenReadWrite(const Folder& folder, const NativeName& name) { return OpenRegular(folder.fd, name, O_RDWR); }

// Only the owner has access until GiveOwnership sets the final bits.
File CreatePrivate(const Folder& folder, const NativeName& name) {
    return File(openat(folder.fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

LockAttempt TryLockExclusive(const File& file) {
    if (flock(file.NativeHandle(), LOCK_EX | LOCK_NB) == 0) return LockAttempt::Locked;
    // An interrupted attempt counts as held by another, so the waiting loop looks for a stop
    // request and then tries again.
    return errno == EWOULDBLOCK || errno == EINTR ? LockAttempt::HeldByAnother : LockAttempt::Failed;
}

// Returns fewer bytes than asked only at the end of the file, and -1 on an error, even after some
// bytes were read.
std::int64_t ReadAt(const File& file, std::int64_t offset, char* buffer, std::size_t size) {
    std::int64_t got = 0;
    while (static_cast<std::size_t>(got) < size) {
        const ssize_t read = pread(file.NativeHandle(), buffer + got, size - static_cast<std::size_t>(got), offset + got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return -1;
        if (read == 0) break;
        got += read;
    }
    return got;
}

// A short write goes on with what is left: after 4 of 10 bytes, 6 remain at offset + 4. On false,
// some bytes may already be in the file; no bytes at all succeed without a call.
bool WriteAt(const File& file, std::int64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = pwrite(file.NativeHandle(), bytes.data(), bytes.size(), offset);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return true;
}

bool SetLength(File& file, std::int64_t length) { return file.Truncate(length); }

bool SyncFile(const File& file) { return fsync(file.NativeHandle()) == 0; }

bool SyncFolder(const Folder& folder) { return fsync(folder.fd) == 0; }

bool OwnershipOf(const File& file, Ownership& ownership) {
    struct stat info {};
    if (fstat(file.NativeHandle(), &info) != 0) return false;
    // The mask drops the file type and keeps the permission, set-id and sticky bits, which is what
    // fchmod takes.
    ownership = {info.st_uid, info.st_gid, info.st_mode & 07777u};
    return true;
}

bool GiveOwnership(const File& file, const Ownership& ownership) {
    struct stat info {};
    if (fstat(file.NativeHandle(), &info) != 0) return false;
    // Changing the owner clears the set-id bits: the bits come after it.
    if ((info.st_uid != ownership.owner || info.st_gid != ownership.group) &&
        fchown(file.NativeHandle(), ownership.owner, ownership.group) != 0)
        return false;
    return fchmod(file.NativeHandle(), ownership.mode) == 0;
}

bool ReplaceAt(const Folder& folder, const NativeName& from, const NativeName& to, const NativeName&) {
    // A rename puts the new file in place in one step: no old file set aside.
    return renameat(folder.fd, from.c_str(), folder.fd, to.c_str()) == 0;
}

// RENAME_NOREPLACE makes the move fail when the target name is taken, so putting a file back
// cannot overwrite one that appeared there meanwhile.
bool MoveAt(const Folder& folder, const NativeName& from, const NativeName& to) {
    return renameat2(folder.fd, from.c_str(), folder.fd, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool RemoveAt(const Folder& folder, const NativeName& name) { return unlinkat(folder.fd, name.c_str(), 0) == 0; }

bool RemoveOpen(const Folder& folder, const NativeName& name, File& file) {
    // The name goes while the file is still open, and with it the lock; Close then runs whether or
    // not the removal worked.
    const bool removed = RemoveAt(folder, name);
    return file.Close() && removed;
}

}  // namespace zarbel::system
