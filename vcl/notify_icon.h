#pragma once
// The notification-area icon: the record in its first, 88-byte ANSI form and
// the call that adds and removes it.

#include <cstddef>

#include "vcl/win_types.h"

namespace vcl {

struct NOTIFYICONDATA {
    DWORD cbSize = 0;
    HWND hWnd = 0;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = 0;
    char szTip[64] = {};
};
static_assert(sizeof(NOTIFYICONDATA) == 88, "the first version's layout");
static_assert(offsetof(NOTIFYICONDATA, szTip) == 24, "the first version's layout");

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

inline constexpr UINT NIF_MESSAGE = 1;
inline constexpr UINT NIF_ICON = 2;
inline constexpr UINT NIF_TIP = 4;

// Mouse activity over the icon reaches the window hWnd as the message
// uCallbackMessage, WParam uID and LParam the mouse message (WM_LBUTTONDOWN,
// WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MBUTTONDOWN).
BOOL Shell_NotifyIconA(DWORD dwMessage, NOTIFYICONDATA* lpData);

}  // namespace vcl
