#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#include <windows.h>

#include <string>

#include "core/system/files.h"
#include "core/system/wide_names_win32.h"
#include "core/system/work_folder.h"

namespace zarbel::system {

std::optional<std::string> CurrentDirectory() {
    // Ask for the size first: the folder may be longer than MAX_PATH.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring folder(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, folder.data());
    if (length == 0 || length >= needed) return std::nullopt;
    folder.resize(length);
    return Ansi(folder);
}

bool SearchDirectory(std::string_view searchPath,
                     const std::function<void(const DirectoryEntry&)>& visit) {
    const std::size_t separator = searchPath.find_last_of("\\/");
    const std::string_view folderPart = separator == std::string_view::npos ? "." : searchPath.substr(0, separator);
    const std::string_view pattern = separator == std::string_view::npos ? searchPath : searchPath.substr(separator + 1);
    const auto widePattern = Wide(pattern);
    if (!widePattern) return false;
    const Folder folder = OpenWorkFolder(folderPart);
    return ForEachEntry(folder, *widePattern, [&visit](const WIN32_FIND_DATAW& data) {
        // A name without a code page 932 form, or one the system's paths
        // would take for another, is not listed: it could not be chosen.
        auto name = Ansi(data.cFileName);
        if (!name || !IsReachableName(data.cFileName)) return;
        DirectoryEntry entry;
        entry.name = std::move(*name);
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
    HANDLE writable = ReOpenFile(handle_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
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
    return open_ && other.open_ && GetFileInformationByHandle(handle_, &mine) &&
           GetFileInformationByHandle(other.handle_, &theirs) && mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
           mine.nFileIndexHigh == theirs.nFileIndexHigh && mine.nFileIndexLow == theirs.nFileIndexLow;
}

}  // namespace zarbel::system
