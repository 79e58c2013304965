#pragma once
// Windows' wide texts and the byte texts of a code page, converted in one
// place for the core, the stand-in's Win32 backend and zarbel-cli. The code
// page is always named: the system's ANSI code page may be any.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace zarbel::system {

// nullopt when a byte is not part of a valid character.
std::optional<std::wstring> WideOf(UINT codePage, std::string_view text);
// As the system converts: an invalid byte becomes the code page's default
// character (U+FFFD for UTF-8).
std::wstring WideOfLossy(UINT codePage, std::string_view text);

// nullopt when a character has no form in the code page. No best fit: é is
// not taken for e, nor U+301C for U+FF5E.
std::optional<std::string> NarrowOf(UINT codePage, std::wstring_view wide);
// As the system converts, best fit included; "?" for a character without a
// form.
std::string NarrowOfLossy(UINT codePage, std::wstring_view wide);

}  // namespace zarbel::system
