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

std::string TEdit::Utf8Text() const {
    return native::TextUtf8(Impl());
}

void TEdit::SetUtf8Text(const std::string& utf8) {
    native::SetTextUtf8(Impl(), utf8);
}

}  // namespace vcl
