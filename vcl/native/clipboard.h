#pragma once
// The backend's clipboard: its plain text, whole, zero characters included.

#include <string>

namespace vcl::native {
bool ClipboardHasText();
std::string ClipboardText();
std::string ClipboardTextUtf8();  // as other programs put it
void SetClipboardText(const std::string& text);
void ClearClipboard();
}  // namespace vcl::native
