#include "core/system/code_page.h"

#include <windows.h>

namespace zarbel::system {

namespace {

constexpr UINT kCodePage932 = 932;

std::optional<std::wstring> ToWide(UINT codePage, std::string_view text, DWORD flags) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

std::optional<std::string> FromWide(UINT codePage, const std::wstring& wide, bool lossy) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    // CP_UTF8 takes neither a default character nor the flag.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0,
                                           utf8 ? nullptr : "?", utf8 ? nullptr : &usedDefault);
    if (length <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, out.data(), length,
                        utf8 ? nullptr : "?", utf8 ? nullptr : &usedDefault);
    if (usedDefault && !lossy) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    auto wide = ToWide(kCodePage932, cp932, MB_ERR_INVALID_CHARS);
    if (!wide) return std::nullopt;
    return FromWide(CP_UTF8, *wide, false);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    auto wide = ToWide(CP_UTF8, utf8, MB_ERR_INVALID_CHARS);
    if (!wide) return std::nullopt;
    return FromWide(kCodePage932, *wide, false);
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
    auto wide = ToWide(CP_UTF8, utf8, 0);
    if (!wide) return std::string();
    return FromWide(kCodePage932, *wide, true).value_or(std::string());
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    auto wide = ToWide(kCodePage932, cp932, 0);
    if (!wide) return std::string();
    return FromWide(CP_UTF8, *wide, true).value_or(std::string());
}

}  // namespace zarbel::system
