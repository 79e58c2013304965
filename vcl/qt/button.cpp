#include "vcl/button.h"

#include <QPushButton>

#include "vcl/application.h"
#include "vcl/qt/control_impl.h"

namespace vcl {

namespace {
QPushButton* PushButtonOf(const TButton* button) {
    return static_cast<QPushButton*>(button->Impl().widget.data());
}
}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner, new ControlImpl(this, new QPushButton)) {
    auto* widget = PushButtonOf(this);
    // A focused button takes Enter itself, as on the system's dialogs.
    widget->setAutoDefault(true);
    QObject::connect(widget, &QPushButton::clicked, widget, [this] { Guarded(this, [this] { Click(); }); });
    SetTabStop(true);
}

void TButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    if (auto* widget = PushButtonOf(this)) widget->setDefault(isDefault);
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

}  // namespace vcl
