#pragma once
// The Windows side's own names: code page 932 names as the system's wide
// names and back, and a folder's entries one by one. Code page 932 is named
// in every conversion: the system's ANSI code page may be any other.

#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "core/system/wide_text_win32.h"
#include "core/system/work_folder.h"

namespace zarbel::system {

inline constexpr UINT NameCodePage = 932;

// nullopt when the bytes are not valid code page 932.
inline std::optional<std::wstring> Wide(std::string_view cp932) { return WideOf(NameCodePage, cp932); }

// The code page 932 form of a name; nullopt when a character has none. No
// best fit: é is not taken for e, nor U+301C for U+FF5E.
inline std::optional<std::string> Ansi(std::wstring_view wide) { return NarrowOf(NameCodePage, wide); }

// The system's paths drop a name's trailing dots and spaces and take a
// device's name (CON, NUL.dat) for the device: such an entry cannot be
// reached by its name, which would reach another file.
inline bool IsReachableName(std::wstring_view name) {
    if (name.empty() || name.back() == L'.' || name.back() == L' ') return false;
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    const auto is = [](std::wstring_view part, std::wstring_view device) {
        return CompareStringOrdinal(part.data(), static_cast<int>(part.size()), device.data(),
                                    static_cast<int>(device.size()), TRUE) == CSTR_EQUAL;
    };
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (is(base, device)) return false;
    const bool port = base.size() == 4 && (is(base.substr(0, 3), L"COM") || is(base.substr(0, 3), L"LPT"));
    if (port && base[3] >= L'1' && base[3] <= L'9') return false;
    return true;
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
