#pragma once
// The system's window services that the program calls by handle: on Windows
// the system's own functions, elsewhere the port's.

#include "vcl/win_types.h"

#ifdef _WIN32

namespace vcl {
using ::GetCursorPos;
using ::IsWindowVisible;
using ::SetForegroundWindow;
using ::ShowWindow;
}  // namespace vcl

#else

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

namespace vcl {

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

#endif
