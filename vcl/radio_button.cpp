#include "vcl/radio_button.h"

#include "vcl/native/radio_button.h"

namespace vcl {

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, NativeKind::RadioButton) {}

bool TRadioButton::Checked() const {
    return native::Checked(Impl());
}

void TRadioButton::SetChecked(bool checked) {
    if (Checked() == checked) return;
    // Checking one unchecks the others of its parent, as a click does;
    // unchecking may leave none.
    if (checked && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
            if (other && other != this && other->Checked()) {
                native::SetChecked(other->Impl(), false);
                other->CheckedChanged(false);
            }
        }
    native::SetChecked(Impl(), checked);
    CheckedChanged(checked);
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
