/*
 * A push button over a native control, a tab stop from the start; ButtonClicked runs Click inside
 * Guarded, so an exception from OnClick goes to HandleException and not to the caller.
 */
#include "vcl/button.h"

#include "vcl/application.h"
#include "vcl/native/button.h"

namespace vcl {

TButton::TButton(TComponent* owner) : TWinControl(owner, NativeKind::Button) {
    SetTabStop(true);
}

void TButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    native::SetDefault(Impl(), isDefault);
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

}  // namespace vcl

namespace vcl::events {
void ButtonClicked(TButton* button) {
    Guarded(button, [button] { button->Click(); });
}
}  // namespace vcl::events
