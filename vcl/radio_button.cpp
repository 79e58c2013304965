#include "vcl/radio_button.h"

#include "vcl/native.h"

namespace vcl {

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, NativeKind::RadioButton) {}

bool TRadioButton::Checked() const {
    return native::Checked(Impl());
}

void TRadioButton::SetChecked(bool checked) {
    if (Checked() == checked) return;
    native::SetChecked(Impl(), checked);
}

void TRadioButton::CheckedChanged(bool checked) {
    // The tab stop goes with the checked button.
    SetTabStop(checked);
}

namespace events {
void RadioButtonToggled(TRadioButton* radio, bool checked) {
    radio->CheckedChanged(checked);
}
}  // namespace events

}  // namespace vcl
