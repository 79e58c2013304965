#include "vcl/edit.h"

#include "vcl/native.h"

namespace vcl {

TEdit::TEdit(TComponent* owner) : TWinControl(owner, NativeKind::Edit) {
    SetTabStop(true);
}

void TEdit::SetFocus() {
    TWinControl::SetFocus();
    SelectAll();
}

void TEdit::SelectAll() {
    native::SelectAll(Impl());
}

int TEdit::SelStart() const {
    return native::SelStart(Impl());
}

int TEdit::SelLength() const {
    return native::SelLength(Impl());
}

std::string TEdit::SelText() const {
    return native::SelText(Impl());
}

}  // namespace vcl
