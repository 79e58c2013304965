#pragma once
// The backend's controls: every native control, and those that hold others
// and take the focus.

#include <string>
#include <vector>

#include "vcl/control.h"
#include "vcl/font.h"
#include "vcl/win_types.h"

namespace vcl {

namespace native {
// Bounds are relative to the parent's client area; a window takes only its
// position from them.
ControlImpl* CreateControl(TControl* control, NativeKind kind);
void DestroyControl(ControlImpl* impl);
void SetParent(ControlImpl& impl, ControlImpl* parent, const TRect& bounds, bool visible);
void SetBounds(ControlImpl& impl, const TRect& bounds);
TPoint ClientOrigin(const ControlImpl& impl);
TRect ShownBounds(const ControlImpl& impl);  // screen pixels
std::string Text(const ControlImpl& impl);
void SetText(ControlImpl& impl, const std::string& text);
void SetVisible(ControlImpl& impl, bool visible);  // child controls only
bool Showing(const ControlImpl& impl);
void SetEnabled(ControlImpl& impl, bool enabled);
void SetToolTip(ControlImpl& impl, const std::string& tip);
// This control's font only: the class library hands it on to the children
// that take their parent's.
void SetFont(ControlImpl& impl, const TFont& font);
// Whether the user asked for the system's own colours in every window
// (high contrast).
bool HighContrast();
// The window system's own handling of a message no handler took.
void DefaultHandler(ControlImpl& impl, TMessage& message);

HWND NewHandle(ControlImpl& impl, TWinControl* control);  // creates the system window
void ReleaseHandle(HWND handle);
void SetFocus(ControlImpl& impl);
bool Focused(const ControlImpl& impl);
// Enabled, and showing unless its window is still hidden.
bool CanFocus(const ControlImpl& impl);
// Every control below a form, each parent's children in tab order, and
// those that Tab visits, in order.
void ApplyTabChain(const std::vector<TWinControl*>& controls, const std::vector<TWinControl*>& chain);
}  // namespace native

namespace events {
// A control took the keyboard focus, by the way the window system tells.
void FocusGained(TWinControl* control, FocusReason reason);
}  // namespace events

}  // namespace vcl
