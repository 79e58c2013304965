#pragma once
// A control's font, as a value.

#include <cstdint>
#include <string>

#include "vcl/win_types.h"

#ifndef _WIN32
#define SHIFTJIS_CHARSET 128
#endif

namespace vcl {

using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
// The system's window-text colour.
inline constexpr TColor clWindowText = -0x7FFFFFF8;

struct TFont {
    std::string Name;         // code page 932
    int Height = -12;         // negative: character height in pixels at 96 dpi
    TColor Color = clWindowText;
    std::uint8_t Charset = SHIFTJIS_CHARSET;
    bool operator==(const TFont& other) const {
        return Name == other.Name && Height == other.Height && Color == other.Color && Charset == other.Charset;
    }
};

}  // namespace vcl
