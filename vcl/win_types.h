#pragma once
// The system's basic types as the class library's programs use them. On
// Windows they are the system's own, from <windows.h>; elsewhere the same
// names with the same values, handles being 32-bit numbers, the size the
// notification-icon record stores. Constants are macros on both, as the
// system's headers make them, so code written here compiles there.

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vcl {
using ::BOOL;
using ::BYTE;
using ::DWORD;
using ::HICON;
using ::HWND;
using ::LPARAM;
using ::LRESULT;
using ::POINT;
using ::UINT;
using ::WORD;
using ::WPARAM;
}  // namespace vcl

#else

#include <cstdint>

namespace vcl {
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

using HWND = std::uint32_t;
using HICON = std::uint32_t;

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
}  // namespace vcl

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#endif

#include <cstdint>

namespace vcl {

using TPoint = POINT;

struct TRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
};

}  // namespace vcl
