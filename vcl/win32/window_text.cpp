#include "vcl/win32/control_impl.h"

#include "core/system/code_page.h"

namespace vcl::win32 {

namespace {
std::wstring WideOf(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string NarrowOf(UINT codePage, const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}
}  // namespace

std::string ToUtf8(const std::string& cp932) { return NarrowOf(CP_UTF8, WideOf(932, cp932)); }
std::wstring Wide(const std::string& utf8) { return WideOf(CP_UTF8, utf8); }
std::wstring WideOfCp932(const std::string& cp932) { return WideOf(932, cp932); }
std::string Cp932OfWide(const std::wstring& wide) { return zarbel::system::Utf8ToCp932Lossy(Utf8OfWide(wide)); }
std::string Utf8OfWide(const std::wstring& wide) { return NarrowOf(CP_UTF8, wide); }

}  // namespace vcl::win32
