#pragma once
// The clipboard's Unicode text, for the backend's own uses: the class
// library's clipboard and the edit fields' copy and paste. The caller has
// the clipboard open.

#include <string>

#include "vcl/win_types.h"

namespace vcl::win32 {

// The whole block, the system's zero character and what may follow it
// included; empty when there is no text.
std::wstring UnicodeClipboardBlock();
// Puts text as Unicode into the emptied clipboard.
void PutUnicodeClipboard(const std::wstring& text);

}  // namespace vcl::win32
