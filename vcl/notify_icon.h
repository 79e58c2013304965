#pragma once
// The notification-area icon: the record in its first, 88-byte ANSI form and
// the call that adds and removes it. On Windows the system's own record and
// call; elsewhere the port's, with the same names and values.

#include "vcl/win_types.h"

#ifdef _WIN32

#include <shellapi.h>

#include <cstddef>

namespace vcl {

// The first version's record, which every version of the system takes: 88
// bytes on 32-bit Windows.
struct NOTIFYICONDATAA {
    DWORD cbSize = 0;
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    CHAR szTip[64] = {};
};
using NOTIFYICONDATA = NOTIFYICONDATAA;
static_assert(sizeof(NOTIFYICONDATAA) == NOTIFYICONDATAA_V1_SIZE, "the first version's layout");
static_assert(offsetof(NOTIFYICONDATAA, szTip) == offsetof(::NOTIFYICONDATAA, szTip), "the first version's layout");
#ifndef _WIN64
static_assert(sizeof(NOTIFYICONDATAA) == 88, "the first version's layout");
#endif

// The system's call, on the first version's record.
BOOL Shell_NotifyIconA(DWORD dwMessage, NOTIFYICONDATAA* lpData);

}  // namespace vcl

// The system's macro names its own record, which vcl's hides where both are
// in sight.
#undef NOTIFYICONDATAA_V1_SIZE
#define NOTIFYICONDATAA_V1_SIZE static_cast<DWORD>(sizeof(::vcl::NOTIFYICONDATAA))

#else

#include <cstddef>

namespace vcl {

struct NOTIFYICONDATAA {
    DWORD cbSize = 0;
    HWND hWnd = 0;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = 0;
    char szTip[64] = {};
};
static_assert(sizeof(NOTIFYICONDATAA) == 88, "the first version's layout");
static_assert(offsetof(NOTIFYICONDATAA, szTip) == 24, "the first version's layout");

// Mouse activity over the icon reaches the window hWnd as the message
// uCallbackMessage, WParam uID and LParam the mouse message (WM_LBUTTONDOWN,
// WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MBUTTONDOWN).
BOOL Shell_NotifyIconA(DWORD dwMessage, NOTIFYICONDATAA* lpData);

}  // namespace vcl

#define NOTIFYICONDATA NOTIFYICONDATAA
// The size of the record's first version, up to and with szTip.
#define NOTIFYICONDATAA_V1_SIZE 88

#define NIM_ADD 0
#define NIM_MODIFY 1
#define NIM_DELETE 2

#define NIF_MESSAGE 1
#define NIF_ICON 2
#define NIF_TIP 4

#endif
