#pragma once
// Layouts are given in pixels at 96 dpi and scaled in proportion to the
// primary screen's logical dpi.

#include <QRect>

namespace vcl::qt {

int Scaled(int pixelsAt96);
QRect ScaledRect(int left, int top, int width, int height);

}  // namespace vcl::qt
