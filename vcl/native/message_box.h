#pragma once
// The backend's modal message boxes.

#include <string>

#include "vcl/win_types.h"

namespace vcl::native {
// Shows a modal box and returns the answer (IDOK, ...); a null caption
// leaves the title to the system.
int ShowMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags);
// The same with the text in UTF-8.
int ShowMessageBoxUtf8(HWND owner, const std::string& utf8Text, const char* caption, UINT flags);
}  // namespace vcl::native
