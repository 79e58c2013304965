#pragma once
// The clipboard on a Wayland desktop (wayland_desktop.h), which hands it
// only to the window with the keyboard focus: XWayland refuses an X11
// program's read while none of its windows has the focus.

namespace vcl::qt {

class FormWidget;

// Whether the clipboard can be read now: always, except on a Wayland
// desktop while no window of the program has the focus.
bool ClipboardReadableNow();
// On a Wayland desktop: the form has just been shown or brought back. Once
// it has the focus, and again whenever another program's clipboard comes
// in the moment after that, it is told that the clipboard can be read.
void AwaitClipboard(FormWidget& form);

}  // namespace vcl::qt
