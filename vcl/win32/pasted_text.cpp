#include "vcl/win32/pasted_text.h"

#include <cwchar>

#include "vcl/win32/clipboard_unicode.h"

namespace vcl::win32 {

std::wstring AsOneLine(std::wstring text) {
    std::wstring line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        line += text[i] == L'\r' || text[i] == L'\n' ? L' ' : text[i];
    }
    return line;
}

std::wstring ClipboardText(HWND owner) {
    if (!OpenClipboard(owner)) return {};
    std::wstring text = UnicodeClipboardBlock();
    CloseClipboard();
    // A paste stops at the zero character, as the edit control's does.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

}  // namespace vcl::win32
