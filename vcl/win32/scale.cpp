/*
 * Turns lengths given for 96 dpi into screen pixels, with the dpi read once: at 144, Scaled(10)
 * gives 15.
 */
#include "vcl/win32/control_impl.h"

namespace vcl::win32 {

int Dpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

int Scaled(int value) { return MulDiv(value, Dpi(), 96); }

}  // namespace vcl::win32
