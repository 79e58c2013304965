#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#include <windows.h>

#include <cwchar>
#include <string>

#include "core/system/code_page.h"
#include "core/system/file_primitives.h"
#include "core/system/wide_names_win32.h"
#include "core/system/work_folder.h"

namespace zarbel::system {

namespace {

std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

// A name of a file in the folder: no separator, no drive, not "." or "..".
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(byte)) {
            ++i;  // a second byte 0x5C is part of its character
            continue;
        }
        if (byte == '\\' || byte == '/' || byte == ':' || byte == '\0') return false;
    }
    return true;
}

bool Identify(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) { return GetFileInformationByHandle(handle, &info) != 0; }

// A file on a disk, not a folder, a device ("NUL") or a pipe.
bool IsRegular(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(handle) == FILE_TYPE_DISK && Identify(handle, info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// This program's writers lock one byte far past any file's end: the lock
// only keeps them apart, and never stands in the way of the reads and
// appends of programs that take none.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFFu;
constexpr DWORD kLockOffsetLow = 0xFFFFFFF0u;

}  // namespace

Folder::~Folder() = default;

Folder::Folder(Folder&& other) noexcept : prefix(std::move(other.prefix)), open(other.open) { other.open = false; }

Folder& Folder::operator=(Folder&& other) noexcept {
    prefix = std::move(other.prefix);
    open = other.open;
    other.open = false;
    return *this;
}

bool Folder::IsOpen() const { return open; }

// The current directory is held by the system, without leave to rename it.
void HoldWorkFolder(std::string_view) {}

Folder OpenWorkFolder(std::string_view workFolder) {
    Folder folder;
    const auto current = CurrentDirectory();
    if (workFolder == "." || (current && *current == workFolder)) {
        // Names alone are taken relative to the current directory.
        folder.open = true;
        return folder;
    }
    const auto wide = Wide(workFolder);
    if (!wide) return folder;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return folder;
    folder.prefix = *wide + L"\\";
    folder.open = true;
    return folder;
}

ResolvedName ResolveName(const Folder& folder, std::string_view name) {
    ResolvedName resolved;
    if (!folder.IsOpen() || !IsPlainName(name)) return resolved;
    const auto wide = Wide(name);
    if (!wide || !IsReachableName(*wide)) return resolved;
    // The one entry whose code page 932 form is the name; failing that, the
    // one a file system without case finds under it. Entries without a form
    // are never taken.
    int exact = 0;
    int caseless = 0;
    std::wstring exactName;
    std::wstring caselessName;
    const bool searched = ForEachEntry(folder, L"*", [&](const WIN32_FIND_DATAW& data) {
        const auto form = Ansi(data.cFileName);
        if (!form) return;
        if (*form == name) {
            ++exact;
            exactName = data.cFileName;
        } else if (CompareStringOrdinal(data.cFileName, -1, wide->c_str(), static_cast<int>(wide->size()), TRUE) ==
                   CSTR_EQUAL) {
            ++caseless;
            caselessName = data.cFileName;
        }
    });
    if (!searched) return resolved;
    if (exact > 1 || (exact == 0 && caseless > 1)) return {NameLookup::Ambiguous, {}};
    if (exact == 1 || caseless == 1) return {NameLookup::Found, exact == 1 ? exactName : caselessName};
    // Missing: made only under a spelling that gives the name back, and only
    // where the system finds nothing under it (a short name, a device).
    if (Ansi(*wide) == name &&
        GetFileAttributesW((folder.prefix + *wide).c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND)
        resolved.native = *wide;
    return resolved;
}

File OpenForReading(const Folder& folder, const ResolvedName& name) {
    if (!folder.IsOpen() || name.lookup != NameLookup::Found) return File();
    File file(CreateFileW((folder.prefix + name.native).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsOpen() && !IsRegular(file.NativeHandle())) return File();
    return file;
}

// The primitives the writers' rules are written on.

int LastSystemError() { return static_cast<int>(GetLastError()); }
void SetSystemError(int error) { SetLastError(static_cast<DWORD>(error)); }
bool IsMissing(int error) { return error == ERROR_FILE_NOT_FOUND; }
bool IsTaken(int error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }
bool IsNotAllowed(int error) { return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT; }

namespace {

FileIdentity IdentityOfInfo(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// FILE_APPEND_DATA without FILE_WRITE_DATA makes every write land at the
// end, as O_APPEND does; reading rights are what LockFileEx asks for.
constexpr DWORD kAppendAccess = FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

File OpenAt(const Folder& folder, const NativeName& name, DWORD access, DWORD share, DWORD disposition,
            DWORD attributes) {
    File file(CreateFileW((folder.prefix + name).c_str(), access, share, nullptr, disposition, attributes, nullptr));
    if (file.IsOpen() && !IsRegular(file.NativeHandle())) {
        file = File();
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    return file;
}

}  // namespace

bool IdentityOf(const File& file, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.IsOpen() || !Identify(file.NativeHandle(), info)) return false;
    identity = IdentityOfInfo(info);
    return true;
}

bool IdentityAt(const Folder& folder, const NativeName& name, FileIdentity& identity) {
    File named(CreateFileW((folder.prefix + name).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    return IdentityOf(named, identity);
}

bool ExistsAt(const Folder& folder, const NativeName& name) {
    return GetFileAttributesW((folder.prefix + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<Place> FollowLinks(const Folder& folder, const NativeName& name) {
    // The system follows links itself, also where a replace puts a file.
    Place place;
    place.folder.prefix = folder.prefix;
    place.folder.open = folder.open;
    place.name = name;
    return place;
}

File OpenAppending(const Folder& folder, const NativeName& name) {
    return OpenAt(folder, name, kAppendAccess, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

File CreateAppending(const Folder& folder, const NativeName& name) {
    // DELETE, so that a failed add can take the file away again.
    return OpenAt(folder, name, kAppendAccess | DELETE, kShareAll, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
}

File OpenReadWrite(const Folder& folder, const NativeName& name) {
    return OpenAt(folder, name, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

File CreatePrivate(const Folder& folder, const NativeName& name) {
    return OpenAt(folder, name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
}

LockAttempt TryLockExclusive(const File& file) {
    OVERLAPPED at{};
    at.Offset = kLockOffsetLow;
    at.OffsetHigh = kLockOffsetHigh;
    if (LockFileEx(file.NativeHandle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return LockAttempt::Locked;
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockAttempt::HeldByAnother
                                                                      : LockAttempt::Failed;
}

namespace {

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

constexpr std::size_t kMostAtOnce = 0x40000000u;

}  // namespace

std::int64_t ReadAt(const File& file, std::int64_t offset, char* buffer, std::size_t size) {
    std::int64_t got = 0;
    while (static_cast<std::size_t>(got) < size) {
        const std::size_t left = size - static_cast<std::size_t>(got);
        OVERLAPPED at = At(offset + got);
        DWORD read = 0;
        if (!ReadFile(file.NativeHandle(), buffer + got, static_cast<DWORD>(left < kMostAtOnce ? left : kMostAtOnce),
                      &read, &at))
            return GetLastError() == ERROR_HANDLE_EOF ? got : -1;
        if (read == 0) break;
        got += read;
    }
    return got;
}

bool WriteAt(const File& file, std::int64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        OVERLAPPED at = At(offset);
        DWORD put = 0;
        const std::size_t want = bytes.size() < kMostAtOnce ? bytes.size() : kMostAtOnce;
        if (!WriteFile(file.NativeHandle(), bytes.data(), static_cast<DWORD>(want), &put, &at) || put == 0)
            return false;
        bytes.remove_prefix(put);
        offset += put;
    }
    return true;
}

bool SetLength(File& file, std::int64_t length) { return file.Truncate(length); }

bool SyncFile(const File& file) { return FlushFileBuffers(file.NativeHandle()) != 0; }

// A folder's names reach the disk with the files' own.
bool SyncFolder(const Folder&) { return true; }

// The replace carries the replaced file's security, owner included, over to
// the new one: there is nothing to give.
bool OwnershipOf(const File&, Ownership&) { return true; }
bool GiveOwnership(const File&, const Ownership&) { return true; }

bool ReplaceAt(const Folder& folder, const NativeName& from, const NativeName& to, const NativeName& backup) {
    // ReplaceFile keeps the replaced file's attributes, security and times
    // of creation; the new file's own are dropped. Wine takes full paths
    // only, and keeps the new file's attributes: the replaced file's are put
    // back, or the data file would stay hidden. With a backup name the old
    // file is set aside first and comes back when the replace stops halfway.
    const std::wstring target = FullPath(folder.prefix + to);
    const std::wstring backupPath = FullPath(folder.prefix + backup);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (!ReplaceFileW(target.c_str(), FullPath(folder.prefix + from).c_str(), backupPath.c_str(),
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return false;
    DeleteFileW(backupPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && GetFileAttributesW(target.c_str()) != attributes)
        SetFileAttributesW(target.c_str(), attributes);
    return true;
}

bool MoveAt(const Folder& folder, const NativeName& from, const NativeName& to) {
    return MoveFileExW((folder.prefix + from).c_str(), (folder.prefix + to).c_str(), 0) != 0;
}

bool RemoveAt(const Folder& folder, const NativeName& name) { return DeleteFileW((folder.prefix + name).c_str()) != 0; }

bool RemoveOpen(const Folder&, const NativeName&, File& file) {
    // Deleted on the close, while this still holds the lock.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    const bool marked = SetFileInformationByHandle(file.NativeHandle(), FileDispositionInfo, &disposition,
                                                   sizeof disposition) != 0;
    return file.Close() && marked;
}

}  // namespace zarbel::system
