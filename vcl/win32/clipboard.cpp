#include "core/system/code_page.h"
#include "vcl/exception.h"
#include "vcl/native.h"
#include "vcl/win32/control_impl.h"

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

// The text the clipboard's owner put: code page 932 bytes, or Unicode that
// the system would turn into near characters where code page 932 has none.
bool PutAsUnicode() {
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        if (format == CF_TEXT) return false;
        if (format == CF_UNICODETEXT || format == CF_OEMTEXT) return true;
    }
    return false;
}

std::string RawText(UINT format) {
    HANDLE data = GetClipboardData(format);
    if (!data) return {};
    const char* text = static_cast<const char*>(GlobalLock(data));
    if (!text) return {};
    std::string result(text, GlobalSize(data));
    GlobalUnlock(data);
    return result;
}

// Up to the system's zero character.
std::string UnicodeText() {
    std::string raw = RawText(CF_UNICODETEXT);
    std::wstring wide(raw.size() / sizeof(wchar_t), L'\0');
    memcpy(wide.data(), raw.data(), wide.size() * sizeof(wchar_t));
    const auto zero = wide.find(L'\0');
    if (zero != std::wstring::npos) wide.resize(zero);
    return win32::Utf8OfWide(wide);
}

}  // namespace

std::string ClipboardText() {
    OpenClipboardScope open;
    if (PutAsUnicode()) return zarbel::system::Utf8ToCp932Lossy(UnicodeText());
    return RawText(CF_TEXT);
}

// The text as other programs put it, in UTF-8, with what code page 932
// lacks.
std::string ClipboardTextUtf8() {
    OpenClipboardScope open;
    if (PutAsUnicode()) return UnicodeText();
    std::string text = RawText(CF_TEXT);
    const auto zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return zarbel::system::Cp932ToUtf8Lossy(text);
}

void SetClipboardText(const std::string& text) {
    OpenClipboardScope open;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory) return;
    char* target = static_cast<char*>(GlobalLock(memory));
    memcpy(target, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
}

void ClearClipboard() {
    OpenClipboardScope open;
    EmptyClipboard();
}

}  // namespace vcl::native
