#include <QRadioButton>

#include "vcl/native/radio_button.h"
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
    // Out of Qt's group for the change: Qt would uncheck the others itself,
    // and never leave a group with none checked.
    radio.Apply([checked](QWidget* w) {
        auto* widget = static_cast<QRadioButton*>(w);
        const QSignalBlocker quiet(widget);
        widget->setAutoExclusive(false);
        widget->setChecked(checked);
        widget->setAutoExclusive(true);
    });
}

}  // namespace native
}  // namespace vcl
