#pragma once
// Flags and answers of modal message boxes (TApplication::MessageBox): the
// system's macros on Windows, the same values elsewhere.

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

}  // namespace vcl
