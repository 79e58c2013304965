#pragma once
// The backend's edit fields.

#include <cstddef>
#include <string>

namespace vcl {
class ControlImpl;
}

namespace vcl::native {
// The system's one-line field lays out its whole text at each change and
// each paint: past this many UTF-16 units a field of the backend's own,
// which lays out only the stretch it shows, holds the text.
inline constexpr int LongTextAbove = 4096;
inline bool NeedsLongField(std::size_t characters) { return characters > static_cast<std::size_t>(LongTextAbove); }

void SelectAll(ControlImpl& edit);
int SelStart(const ControlImpl& edit);
int SelLength(const ControlImpl& edit);
std::string SelText(const ControlImpl& edit);
// The text in UTF-8, for characters that code page 932 lacks, as the
// window system holds it.
std::string TextUtf8(const ControlImpl& edit);
void SetTextUtf8(ControlImpl& edit, const std::string& utf8);
}  // namespace vcl::native
