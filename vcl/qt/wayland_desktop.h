#pragma once
// A Wayland desktop, with the program on it natively or as an X11 program
// through XWayland. There the compositor hands the clipboard only to the
// window with the keyboard focus, and brings no window forward at the
// program's own request.

namespace vcl::qt {

// Asked once.
bool OnWaylandDesktop();

}  // namespace vcl::qt
