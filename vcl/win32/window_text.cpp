/*
 * Converts text between code page 932, UTF-8 and UTF-16. ToUtf8 goes through UTF-16, widening from
 * 932 and then narrowing to UTF-8; Cp932OfWide goes through UTF-8, which the core function it
 * calls takes. Both directions use the core's lossy conversions.
 */
#include "vcl/win32/control_impl.h"

#include "core/system/code_page.h"
#include "core/system/wide_text_win32.h"

namespace vcl::win32 {

namespace {
// The core's conversions, as the system makes them.
std::wstring WideOf(UINT codePage, const std::string& text) { return zarbel::system::WideOfLossy(codePage, text); }
std::string NarrowOf(UINT codePage, const std::wstring& wide) { return zarbel::system::NarrowOfLossy(codePage, wide); }
}  // namespace

std::string ToUtf8(const std::string& cp932) { return NarrowOf(CP_UTF8, WideOf(932, cp932)); }
std::wstring Wide(const std::string& utf8) { return WideOf(CP_UTF8, utf8); }
std::wstring WideOfCp932(const std::string& cp932) { return WideOf(932, cp932); }
std::string Cp932OfWide(const std::wstring& wide) { return zarbel::system::Utf8ToCp932Lossy(Utf8OfWide(wide)); }
std::string Utf8OfWide(const std::wstring& wide) { return NarrowOf(CP_UTF8, wide); }

}  // namespace vcl::win32
