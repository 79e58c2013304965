/*
 * Converts lengths at 96 dpi to screen pixels, rounded to the nearest: at 144 dpi, 7 gives 10.5
 * and so 11. Without a usable screen value, lengths stay unchanged.
 */
#include "vcl/qt/scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace vcl::qt {

namespace {
double Dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
}  // namespace

int Scaled(int pixelsAt96) {
    return static_cast<int>(std::lround(pixelsAt96 * Dpi() / 96.0));
}

QRect ScaledRect(int left, int top, int width, int height) {
    return QRect(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

}  // namespace vcl::qt
