#pragma once
// The backend's radio buttons. The class library keeps a group to one
// checked button; a click is the window system's to handle.

namespace vcl {

class ControlImpl;
class TRadioButton;

namespace native {
bool Checked(const ControlImpl& radio);
// This button only, and quietly: no event reports it.
void SetChecked(ControlImpl& radio, bool checked);
}  // namespace native

namespace events {
// The user changed the button's state.
void RadioButtonToggled(TRadioButton* radio, bool checked);
}

}  // namespace vcl
