#include "core/system/code_page.h"
#include "vcl/exception.h"
#include "vcl/native/clipboard.h"
#include "vcl/win32/clipboard_unicode.h"
#include "vcl/win32/control_impl.h"

namespace vcl::win32 {

std::wstring UnicodeClipboardBlock() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text) return {};
    std::wstring block(text, GlobalSize(data) / sizeof(wchar_t));
    GlobalUnlock(data);
    return block;
}

void PutUnicodeClipboard(const std::wstring& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return;
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
}

}  // namespace vcl::win32

namespace vcl::native {

namespace {

// "クリップボードを開けません"
constexpr const char* CannotOpenClipboard =
    "\x83\x4e\x83\x8a\x83\x62\x83\x76\x83\x7b\x81\x5b\x83\x68\x82\xf0\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1";

// Opened for the call's length; another program holding it open is an
// error for the caller to show.
class OpenClipboardScope {
public:
    OpenClipboardScope() {
        HWND owner = win32::ApplicationHandle() ? win32::ApplicationHandle() : win32::ParkingWindow();
        if (!OpenClipboard(owner)) throw Exception(CannotOpenClipboard);
    }
    ~OpenClipboardScope() { CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

}  // namespace

bool ClipboardHasText() {
    return IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}

namespace {

// The whole block, the system's zero character and what may follow it
// included. Text another program put in its ANSI code page, whichever that
// is, the system gives as Unicode too.
std::string UnicodeText() {
    return win32::Utf8OfWide(win32::UnicodeClipboardBlock());
}

}  // namespace

// Without best fit: a character code page 932 lacks becomes "?".
std::string ClipboardText() {
    OpenClipboardScope open;
    return zarbel::system::Utf8ToCp932Lossy(UnicodeText());
}

// The text as other programs put it, in UTF-8, with what code page 932
// lacks.
std::string ClipboardTextUtf8() {
    OpenClipboardScope open;
    return UnicodeText();
}

// Put as Unicode, which the system also gives to programs that read text in
// their own ANSI code page.
void SetClipboardText(const std::string& text) {
    OpenClipboardScope open;
    EmptyClipboard();
    win32::PutUnicodeClipboard(win32::WideOfCp932(text));
}

void ClearClipboard() {
    OpenClipboardScope open;
    EmptyClipboard();
}

}  // namespace vcl::native
