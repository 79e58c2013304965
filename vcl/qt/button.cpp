#include <QPushButton>

#include "vcl/button.h"
#include "vcl/native/button.h"
#include "vcl/qt/control_impl.h"

namespace vcl {

namespace qt {
QWidget* NewButtonWidget(TControl* button) {
    auto* widget = new QPushButton;
    // A focused button takes Enter itself, as on the system's dialogs.
    widget->setAutoDefault(true);
    QObject::connect(widget, &QPushButton::clicked, widget, [button] { events::ButtonClicked(static_cast<TButton*>(button)); });
    return widget;
}
}  // namespace qt

namespace native {
void SetDefault(ControlImpl& button, bool isDefault) {
    button.Apply([isDefault](QWidget* widget) { static_cast<QPushButton*>(widget)->setDefault(isDefault); });
}
}  // namespace native

}  // namespace vcl
