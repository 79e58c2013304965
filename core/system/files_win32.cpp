#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#include <windows.h>

#include <string>

#include "core/system/files.h"
#include "core/system/stop_request.h"
#include "core/system/test_pause.h"
#include "core/text.h"

namespace zarbel::system {

namespace {

// The ANSI code page's text as the system's own names, and back the way the
// system's "A" functions give names: characters without a form become "?".
std::optional<std::wstring> Wide(std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Ansi(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

bool IsDots(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

// Calls visit with each entry of the folder that matches the pattern.
template <typename Visit>
bool ForEachEntry(const Folder& folder, std::wstring_view pattern, Visit visit) {
    if (!folder.IsOpen()) return false;
    const std::wstring search = folder.prefix + std::wstring(pattern);
    WIN32_FIND_DATAW data;
    HANDLE found = FindFirstFileExW(search.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                    FIND_FIRST_EX_LARGE_FETCH);
    if (found == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (!IsDots(data.cFileName)) visit(data);
    } while (FindNextFileW(found, &data));
    FindClose(found);
    return true;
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

std::optional<std::string> CurrentDirectory() {
    // Ask for the size first: the folder may be longer than MAX_PATH.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return std::nullopt;
    std::string folder(needed, '\0');
    const DWORD length = GetCurrentDirectoryA(needed, folder.data());
    if (length == 0 || length >= needed) return std::nullopt;
    folder.resize(length);
    return folder;
}

// --- the working folder and its names ---------------------------------------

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
    if (!wide) return resolved;
    // The entry whose name the system's "A" functions give as this name;
    // failing that, as a file system without case finds it.
    int exact = 0;
    int caseless = 0;
    std::wstring exactName;
    std::wstring caselessName;
    const bool searched = ForEachEntry(folder, L"*", [&](const WIN32_FIND_DATAW& data) {
        if (Ansi(data.cFileName) == name) {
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
    // Missing: made only under a spelling that gives the name back.
    if (Ansi(*wide) == name) resolved.native = *wide;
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
    // of creation; the temporary file's own are dropped.
    if (!written || StopRequested() ||
        !ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        DeleteFileW(temp.c_str());
        RemoveCreated(held);
        return ReplaceOutcome::NotWritten;
    }
    return ReplaceOutcome::Replaced;
}

// --- the listing --------------------------------------------------------------

bool SearchDirectory(std::string_view searchPath,
                     const std::function<void(const DirectoryEntry&)>& visit) {
    const std::size_t separator = searchPath.find_last_of("\\/");
    const std::string_view folderPart = separator == std::string_view::npos ? "." : searchPath.substr(0, separator);
    const std::string_view pattern = separator == std::string_view::npos ? searchPath : searchPath.substr(separator + 1);
    const auto widePattern = Wide(pattern);
    if (!widePattern) return false;
    const Folder folder = OpenWorkFolder(folderPart);
    return ForEachEntry(folder, *widePattern, [&visit](const WIN32_FIND_DATAW& data) {
        DirectoryEntry entry;
        entry.name = Ansi(data.cFileName);
        entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        // Devices and reparse points other than plain links are no files to list.
        entry.system = (data.dwFileAttributes & (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE)) != 0;
        visit(entry);
    });
}

bool ListPlainFiles(std::string_view folder, const std::vector<std::string_view>& patterns,
                    std::vector<std::vector<std::string>>& names) {
    // The system's own search per pattern keeps its matching (short names
    // included) exactly.
    names.assign(patterns.size(), {});
    bool searched = true;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        auto& list = names[p];
        searched = SearchDirectory(PathInFolder(folder, patterns[p]),
                                   [&list](const DirectoryEntry& entry) {
                                       if (!entry.directory && !entry.hidden && !entry.system) list.push_back(entry.name);
                                   }) &&
                   searched;
    }
    return searched;
}

// --- File ---------------------------------------------------------------------

File::File(Handle handle) : handle_(handle), open_(handle != INVALID_HANDLE_VALUE) {}

std::ptrdiff_t File::Read(char* buffer, std::size_t size) {
    if (!open_) return -1;
    DWORD got = 0;
    const DWORD want = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    if (!ReadFile(handle_, buffer, want, &got, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(got);
}

bool File::Write(const char* data, std::size_t size, AppendedBytes* appended) {
    if (!open_) return false;
    while (size > 0) {
        const DWORD want = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD put = 0;
        if (!WriteFile(handle_, data, want, &put, nullptr) || put == 0) return false;
        // An append lands at the end, so the file's size right after it is
        // where the bytes end.
        if (appended != nullptr) {
            LARGE_INTEGER end;
            appended->Add(GetFileSizeEx(handle_, &end) ? end.QuadPart - put : -1, put);
        }
        data += put;
        size -= put;
    }
    return true;
}

bool File::Close() {
    if (!open_) return true;
    open_ = false;
    return CloseHandle(handle_) != 0;
}

std::int64_t File::Size() const {
    if (!open_) return -1;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) return -1;
    return size.QuadPart;
}

bool File::Truncate(std::int64_t length) {
    if (!open_) return false;
    // An append-only handle cannot move its end; reopen by handle for that.
    HANDLE writable = ReOpenFile(handle_, GENERIC_WRITE, kShareAll, 0);
    if (writable == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER position;
    position.QuadPart = length;
    const bool done = SetFilePointerEx(writable, position, nullptr, FILE_BEGIN) && SetEndOfFile(writable);
    CloseHandle(writable);
    return done;
}

bool File::SameFileAs(const File& other) const {
    BY_HANDLE_FILE_INFORMATION mine;
    BY_HANDLE_FILE_INFORMATION theirs;
    return open_ && other.open_ && Identify(handle_, mine) && Identify(other.handle_, theirs) &&
           SameIdentity(mine, theirs);
}

}  // namespace zarbel::system
