#pragma once
// Flags and answers of modal message boxes (TApplication::MessageBox): the
// system's macros on Windows, the same values elsewhere.

#include <functional>
#include <string>

#include "vcl/win_types.h"

#ifndef _WIN32

#define MB_OK 0x00
#define MB_OKCANCEL 0x01
#define MB_YESNOCANCEL 0x03
#define MB_YESNO 0x04
#define MB_ICONSTOP 0x10
#define MB_ICONERROR MB_ICONSTOP
#define MB_ICONQUESTION 0x20
#define MB_ICONWARNING 0x30
#define MB_ICONINFORMATION 0x40

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

#endif

namespace vcl {

// The title the system gives a box that has none of its own: "エラー".
inline constexpr const char* DefaultMessageBoxCaption = "\x83\x47\x83\x89\x81\x5B";

// A box as the program asks for it.
struct MessageBoxCall {
    HWND Owner = 0;
    std::string Text;
    bool Utf8 = false;    // Text in UTF-8, from MessageBoxUtf8
    std::string Caption;  // the title shown: the default one for a null caption
    UINT Flags = 0;
};

// For tests: while a hook is set, no box is shown; each goes to the hook,
// whose answer MessageBox returns. An empty hook restores the real boxes.
void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook);

}  // namespace vcl
