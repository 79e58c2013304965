#pragma once
// The system's basic types as the class library's programs use them. Handles
// are 32-bit numbers, the size the notification-icon record stores.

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

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
using TPoint = POINT;

struct TRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
};

}  // namespace vcl
