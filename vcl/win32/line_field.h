#pragma once
// A one-line edit field for texts of megabytes. Under Wine the system's
// edit control lays out its whole text at each change of the text and of
// the selection: seconds for a large clipboard. This window keeps the whole
// text and measures and draws only the stretch it shows, some hundred
// characters from the first one shown, so that each step costs the same
// for any length. It answers the edit control's messages that the backend
// and other programs send, and notifies its parent as the edit control
// does (EN_CHANGE in WM_COMMAND).

#include <string>

#include "vcl/win_types.h"

namespace vcl::win32 {

inline constexpr const wchar_t* LineFieldClassName = L"TZarbelLineField";

// Makes a field with the text, the caret at its start. The window is made
// without its text and given it afterwards, so that a text of megabytes is
// copied once.
HWND CreateLineField(DWORD exStyle, DWORD style, HWND parent, HMENU id, std::wstring text);

}  // namespace vcl::win32
