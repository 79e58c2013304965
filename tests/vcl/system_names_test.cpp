// The stand-in's headers beside the system's: <windows.h> first, then
// vcl/vcl.h, must compile, and the names keep the system's values. The
// Windows build compiles this file too.

#ifdef _WIN32
#include <windows.h>
#endif

#include "vcl/vcl.h"

namespace {

static_assert(TRUE == 1 && FALSE == 0);
static_assert(WM_USER + 1 == 1025 && WM_SYSCOMMAND == 0x0112 && WM_CLOSE == 0x0010);
static_assert(WM_LBUTTONDOWN == 513 && WM_RBUTTONDOWN == 516);
static_assert(SC_MINIMIZE == 0xF020 && SC_CLOSE == 0xF060 && SC_RESTORE == 0xF120);
static_assert(SW_HIDE == 0 && SW_SHOW == 5);
static_assert(MB_OK == 0 && MB_ICONSTOP == 0x10 && IDOK == 1 && IDCANCEL == 2);
static_assert(NIM_ADD == 0 && NIM_DELETE == 2);
static_assert((NIF_MESSAGE | NIF_ICON | NIF_TIP) == 7);
static_assert(CF_TEXT == 1 && SHIFTJIS_CHARSET == 128);
static_assert(sizeof(vcl::NOTIFYICONDATA::szTip) >= 64 && NOTIFYICONDATAA_V1_SIZE >= 88);

// TApplication::MessageBox under the system's MessageBox macro.
[[maybe_unused]] int AskTheUser() {
    return vcl::Application->MessageBox("text", nullptr, MB_OK);
}

}  // namespace
