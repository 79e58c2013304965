#pragma once
// The system's window services that the program calls by handle.

#include "vcl/win_types.h"

namespace vcl {

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Shows or hides the window behind a handle: a form, or the application's
// own window (Application->Handle()). Returns whether it was visible before.
BOOL ShowWindow(HWND hWnd, int nCmdShow);

// Whether the window behind the handle is visible.
BOOL IsWindowVisible(HWND hWnd);

// The mouse position in screen coordinates.
BOOL GetCursorPos(POINT* lpPoint);

// Brings the window to the front and gives it the input; the application's
// own window passes this to its main form when that is shown.
BOOL SetForegroundWindow(HWND hWnd);

}  // namespace vcl
