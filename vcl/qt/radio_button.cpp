#include <QRadioButton>
#include <QSignalBlocker>

#include "vcl/native.h"
#include "vcl/radio_button.h"
#include "vcl/qt/control_impl.h"

namespace vcl {

namespace qt {
QWidget* NewRadioButtonWidget(TControl* radio) {
    // Qt groups the auto-exclusive buttons of one parent widget, as the
    // system groups the radio buttons of one parent.
    auto* widget = new QRadioButton;
    widget->setAutoExclusive(true);
    QObject::connect(widget, &QRadioButton::toggled, widget,
                     [radio](bool checked) { events::RadioButtonToggled(static_cast<TRadioButton*>(radio), checked); });
    return widget;
}
}  // namespace qt

namespace native {

namespace {

// Before its widget is made, a radio button is checked as Qt would: the
// others of its parent go unchecked, and each change is reported. The
// widget takes the state, quietly, once made.
void SetPendingChecked(ControlImpl& radio, bool checked) {
    if (radio.pending.checked == checked) return;
    if (checked)
        if (const TWinControl* parent = radio.control->Parent())
            for (int i = 0; i < parent->ControlCount(); ++i) {
                auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i));
                if (other && other != radio.control && Checked(other->Impl())) SetChecked(other->Impl(), false);
            }
    radio.pending.checked = checked;
    radio.Apply([checked](QWidget* w) {
        auto* widget = static_cast<QRadioButton*>(w);
        const QSignalBlocker quiet(widget);
        widget->setAutoExclusive(false);
        widget->setChecked(checked);
        widget->setAutoExclusive(true);
    });
    events::RadioButtonToggled(static_cast<TRadioButton*>(radio.control), checked);
}

}  // namespace

bool Checked(const ControlImpl& radio) {
    if (!radio.Made()) return radio.pending.checked;
    const auto* widget = qt::WidgetAs<QRadioButton>(radio);
    return widget && widget->isChecked();
}

void SetChecked(ControlImpl& radio, bool checked) {
    if (!radio.Made()) {
        SetPendingChecked(radio, checked);
        return;
    }
    auto* widget = qt::WidgetAs<QRadioButton>(radio);
    if (!widget) return;
    if (checked) {
        widget->setChecked(true);
    } else {
        // Qt keeps one button of a group checked; the system allows none.
        widget->setAutoExclusive(false);
        widget->setChecked(false);
        widget->setAutoExclusive(true);
    }
}

}  // namespace native
}  // namespace vcl
