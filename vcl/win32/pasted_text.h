#pragma once
// Text as a one-line field takes it from the clipboard.

#include <string>

#include "vcl/win_types.h"

namespace vcl::win32 {

// Pasted text on one line: each line break (CR LF, CR or LF) as one blank.
std::wstring AsOneLine(std::wstring text);

// The clipboard's text, empty when there is none.
std::wstring ClipboardText(HWND owner);

}  // namespace vcl::win32
