#include <QRadioButton>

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

bool Checked(const ControlImpl& radio) {
    const auto* widget = qt::WidgetAs<QRadioButton>(radio);
    return widget && widget->isChecked();
}

void SetChecked(ControlImpl& radio, bool checked) {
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
