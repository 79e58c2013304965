#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#include <windows.h>

#include <cwchar>
#include <string>

#include "core/system/stop_request.h"
#include "core/system/test_pause.h"
#include "core/system/wide_names_win32.h"
#include "core/system/work_folder.h"
#include "core/text.h"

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

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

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

OpenOutcome LockExclusive(HANDLE handle) {
    const ULONGLONG deadline = GetTickCount64() + LockWaitMilliseconds;
    for (;;) {
        OVERLAPPED at{};
        at.Offset = kLockOffsetLow;
        at.OffsetHigh = kLockOffsetHigh;
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return OpenOutcome::Opened;
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return OpenOutcome::NotOpened;
        if (StopRequested()) return OpenOutcome::NotOpened;
        if (GetTickCount64() >= deadline) return OpenOutcome::Busy;
        Sleep(10);
    }
}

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

LockedAppend OpenForAppendingLocked(const Folder& folder, const ResolvedName& name, bool create) {
    LockedAppend opened;
    if (!folder.IsOpen() || name.native.empty() || name.lookup == NameLookup::Ambiguous) return opened;
    const std::wstring path = folder.prefix + name.native;
    // FILE_APPEND_DATA without FILE_WRITE_DATA makes every write land at the
    // end, as O_APPEND does; reading rights are what LockFileEx asks for.
    constexpr DWORD kAccess = FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    // Retried because the file may come and go, or be replaced, meanwhile.
    for (int attempt = 0; attempt < 8; ++attempt) {
        opened = LockedAppend();
        File file(CreateFileW(path.c_str(), kAccess, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsOpen()) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND || !create) return opened;
            // DELETE, so that a failed add can take the file away again.
            file = File(CreateFileW(path.c_str(), kAccess | DELETE, kShareAll, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file.IsOpen()) {
                if (GetLastError() == ERROR_FILE_EXISTS) continue;
                return opened;
            }
            opened.created = true;
            opened.createdIn.prefix = folder.prefix;
            opened.createdIn.open = true;
            opened.createdName = name.native;
        }
        if (!IsRegular(file.NativeHandle())) return opened;
        opened.outcome = LockExclusive(file.NativeHandle());
        if (opened.outcome != OpenOutcome::Opened) {
            // Another writer holds the file, even one this made: it stays.
            opened.created = false;
            return opened;
        }
        // While this waited, a reset may have put a new file in its place.
        File named(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION held;
        BY_HANDLE_FILE_INFORMATION now;
        if (named.IsOpen() && Identify(file.NativeHandle(), held) && Identify(named.NativeHandle(), now) &&
            SameIdentity(held, now)) {
            opened.file = std::move(file);
            return opened;
        }
    }
    opened = LockedAppend();
    return opened;
}

void RemoveCreated(LockedAppend& opened) {
    if (opened.created && opened.file.IsOpen() && opened.file.Size() == 0) {
        // Deleted on the close, while this still holds the lock.
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(opened.file.NativeHandle(), FileDispositionInfo, &disposition,
                                   sizeof disposition);
    }
    opened.created = false;
    static_cast<void>(opened.file.Close());
}

ReplaceOutcome ReplaceContent(const Folder& folder, const ResolvedName& name, std::string_view bytes) {
    // The file now there is locked first, made empty when missing, so that
    // appends wait for the replacement and then find the new file.
    LockedAppend held = OpenForAppendingLocked(folder, name, true);
    if (held.outcome == OpenOutcome::Busy) return ReplaceOutcome::Busy;
    if (held.outcome != OpenOutcome::Opened) return ReplaceOutcome::NotWritten;
    const std::wstring target = folder.prefix + name.native;
    std::wstring temp;
    File beside;
    for (int attempt = 0; attempt < 16 && !beside.IsOpen(); ++attempt) {
        wchar_t suffix[16];
        swprintf(suffix, 16, L".%08lx", static_cast<unsigned long>(GetTickCount64() * 2654435761u + attempt));
        temp = folder.prefix + L"." + name.native + suffix;
        beside = File(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!beside.IsOpen() && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!beside.IsOpen()) {
        RemoveCreated(held);
        return ReplaceOutcome::NotWritten;
    }
    bool written = beside.Write(bytes.data(), bytes.size()) && FlushFileBuffers(beside.NativeHandle());
    written = beside.Close() && written;
    if (written) PauseForTests("content-written");
    // ReplaceFile keeps the replaced file's attributes, security and times
    // of creation; the temporary file's own are dropped. Wine takes full
    // paths only, and keeps the temporary file's attributes: the replaced
    // file's are put back, or the data file would stay hidden.
    const std::wstring fullTarget = FullPath(target);
    const DWORD attributes = GetFileAttributesW(fullTarget.c_str());
    if (!written || StopRequested() ||
        !ReplaceFileW(fullTarget.c_str(), FullPath(temp).c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr)) {
        DeleteFileW(temp.c_str());
        RemoveCreated(held);
        return ReplaceOutcome::NotWritten;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && GetFileAttributesW(fullTarget.c_str()) != attributes)
        SetFileAttributesW(fullTarget.c_str(), attributes);
    return ReplaceOutcome::Replaced;
}

}  // namespace zarbel::system
