#pragma once
// Where the window system hands the clipboard only to the window with the
// keyboard focus: on Wayland, and for X11 programs on a Wayland desktop
// (XWayland), whose compositor refuses a read while none of their windows
// has the focus.

namespace vcl::qt {

class FormWidget;

// Whether the clipboard follows the keyboard focus here; asked once.
bool ClipboardFollowsFocus();
// Whether the clipboard can be read now: always, except where it follows
// the focus and no window of the program has it.
bool ClipboardReadableNow();
// The form has just been shown or brought back. Once it has the focus, and
// again whenever another program's clipboard comes in the moment after
// that, it is told that the clipboard can be read.
void AwaitClipboard(FormWidget& form);

}  // namespace vcl::qt
