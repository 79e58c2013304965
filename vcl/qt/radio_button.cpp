#include "vcl/radio_button.h"

#include <QRadioButton>

#include "vcl/qt/control_impl.h"

namespace vcl {

namespace {
QRadioButton* RadioOf(const TRadioButton* radio) {
    return static_cast<QRadioButton*>(radio->Impl().widget.data());
}
}  // namespace

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, new ControlImpl(this, new QRadioButton)) {
    // Qt groups the auto-exclusive buttons of one parent widget, as the
    // system groups the radio buttons of one parent.
    auto* widget = RadioOf(this);
    widget->setAutoExclusive(true);
    QObject::connect(widget, &QRadioButton::toggled, widget, [this](bool checked) { CheckedChanged(checked); });
}

bool TRadioButton::Checked() const {
    const auto* widget = RadioOf(this);
    return widget && widget->isChecked();
}

void TRadioButton::SetChecked(bool checked) {
    auto* widget = RadioOf(this);
    if (!widget || widget->isChecked() == checked) return;
    if (checked) {
        widget->setChecked(true);
    } else {
        // Qt keeps one button of a group checked; the system allows none.
        widget->setAutoExclusive(false);
        widget->setChecked(false);
        widget->setAutoExclusive(true);
    }
}

void TRadioButton::CheckedChanged(bool checked) {
    // The tab stop goes with the checked button.
    SetTabStop(checked);
}

}  // namespace vcl
