#include "core/system/files.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace zarbel::system {

namespace {

std::string ZeroTerminated(std::string_view text) { return std::string(text); }

constexpr UINT kCodePage932 = 932;

std::optional<std::wstring> Wide(std::string_view cp932) {
    if (cp932.empty()) return std::wstring();
    const int size = static_cast<int>(cp932.size());
    const int length = MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, cp932.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, cp932.data(), size, wide.data(), length);
    return wide;
}

// The ANSI functions would give a name without a code page 932 form with
// best fit (caf\u00E9 as "cafe", another file's name) or with "?"; such a
// name has no code page 932 form and is left out, as on POSIX.
std::optional<std::string> Cp932(const wchar_t* wide, std::size_t size) {
    if (size == 0) return std::string();
    const int count = static_cast<int>(size);
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, wide, count, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, wide, count, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace

std::optional<std::string> CurrentDirectory() {
    // Ask for the size first: the folder may be longer than MAX_PATH.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring folder(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, folder.data());
    if (length == 0 || length >= needed) return std::nullopt;
    return Cp932(folder.data(), length);
}

bool SearchDirectory(std::string_view searchPath,
                     const std::function<void(const DirectoryEntry&)>& visit) {
    const auto path = Wide(searchPath);
    if (!path) return false;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(path->c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        auto name = Cp932(data.cFileName, wcslen(data.cFileName));
        if (!name) continue;
        DirectoryEntry entry;
        entry.name = std::move(*name);
        entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        visit(entry);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return true;
}

bool ListPlainFiles(std::string_view folder, const std::vector<std::string_view>& patterns,
                    std::vector<std::vector<std::string>>& names) {
    // The system's own search per pattern keeps its matching (short names
    // included) exactly.
    names.assign(patterns.size(), {});
    bool searched = true;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        std::string searchPath(folder);
        searchPath += PathSeparator;
        searchPath += patterns[p];
        auto& list = names[p];
        searched = SearchDirectory(searchPath,
                                   [&list](const DirectoryEntry& entry) {
                                       if (!entry.directory && !entry.hidden && !entry.system) list.push_back(entry.name);
                                   }) &&
                   searched;
    }
    return searched;
}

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
    HANDLE writable = ReOpenFile(handle_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0);
    if (writable == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER position;
    position.QuadPart = length;
    const bool done = SetFilePointerEx(writable, position, nullptr, FILE_BEGIN) && SetEndOfFile(writable);
    CloseHandle(writable);
    return done;
}

bool File::IsDirectory() const {
    if (!open_) return false;
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(handle_, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

File OpenForReading(std::string_view path) {
    return File(CreateFileA(ZeroTerminated(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

File OpenForAppending(std::string_view path, bool* created) {
    const std::string name = ZeroTerminated(path);
    // FILE_APPEND_DATA alone makes every write land at the end, as O_APPEND does.
    HANDLE handle = CreateFileA(name.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    *created = handle != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
    return File(handle);
}

File OpenForWriting(std::string_view path) {
    return File(CreateFileA(ZeroTerminated(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool RemoveFile(std::string_view path) { return DeleteFileA(ZeroTerminated(path).c_str()) != 0; }

}  // namespace zarbel::system
