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

std::string ClipboardText() {
    OpenClipboardScope open;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data) return {};
    const char* text = static_cast<const char*>(GlobalLock(data));
    if (!text) return {};
    const SIZE_T size = GlobalSize(data);
    std::string result(text, size);
    GlobalUnlock(data);
    return result;
}

// CF_TEXT is what the system gives an ANSI program; the text up to its zero
// byte, in UTF-8.
std::string ClipboardTextUtf8() {
    std::string text = ClipboardText();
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
