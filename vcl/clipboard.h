#pragma once
// The clipboard's plain text, in code page 932. A character without a code
// page 932 form reads as "?", as the system's own text conversion gives it.
// Where the system hands the clipboard only to the window with the keyboard
// focus (Wayland), it reads as empty while no window of the program has the
// focus; a form just shown, or brought back by the user, gets
// WM_CLIPBOARDUPDATE once it has the focus and the clipboard has come.

#include <string>

#include "vcl/win_types.h"

#ifndef _WIN32
#define CF_TEXT 1
#endif

namespace vcl {

class TClipboard {
public:
    bool HasFormat(UINT format) const;
    // The text up to its first zero byte; empty when there is none.
    std::string AsText() const;
    // The same in UTF-8, with the characters that code page 932 lacks.
    std::string AsUtf8Text() const;
    void SetAsText(const std::string& text);
    void Clear();
};

TClipboard* Clipboard();

}  // namespace vcl
