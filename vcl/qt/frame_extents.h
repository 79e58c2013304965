#pragma once
// The frame a window manager will put around a window, known before the
// window is first mapped.

#include <QMargins>

class QWidget;

namespace vcl::qt {

// Asked of the window manager with _NET_REQUEST_FRAME_EXTENTS and awaited
// for a moment; empty margins without a window manager that answers.
QMargins ExpectedFrameMargins(QWidget* window);

}  // namespace vcl::qt
