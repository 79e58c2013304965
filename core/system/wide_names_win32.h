#pragma once
// The Windows side's own names: the ANSI code page's text as the system's
// wide names and back, and a folder's entries one by one.

#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "core/system/work_folder.h"

namespace zarbel::system {

// The ANSI code page's text as the system's own names, and back the way the
// system's "A" functions give names: characters without a form become "?".
inline std::optional<std::wstring> Wide(std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

inline std::string Ansi(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

inline bool IsDots(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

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

}  // namespace zarbel::system
