#pragma once
// The backend's edit fields.

#include <string>

namespace vcl {
class ControlImpl;
}

namespace vcl::native {
void SelectAll(ControlImpl& edit);
int SelStart(const ControlImpl& edit);
int SelLength(const ControlImpl& edit);
std::string SelText(const ControlImpl& edit);
// The text in UTF-8, for characters that code page 932 lacks, as the
// window system holds it.
std::string TextUtf8(const ControlImpl& edit);
void SetTextUtf8(ControlImpl& edit, const std::string& utf8);
}  // namespace vcl::native
