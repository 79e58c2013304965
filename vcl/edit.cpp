#include "vcl/edit.h"

#include "vcl/native/control.h"
#include "vcl/native/edit.h"

namespace vcl {

TEdit::TEdit(TComponent* owner) : TWinControl(owner, NativeKind::Edit) {
    SetTabStop(true);
}

TEdit::~TEdit() {
    // A text of megabytes is given up first: taken out of its window, the
    // field would lay it out once more for nothing.
    native::SetText(Impl(), std::string());
}

// The program's focus selects at once: in a window that is not active the
// focus arrives only with the window, as the window's own.
void TEdit::SetFocus() {
    TWinControl::SetFocus();
    SelectAll();
}

// A click places the cursor; a window coming back to the front keeps what
// was selected.
void TEdit::FocusArrived(FocusReason reason) {
    if (reason == FocusReason::Keyboard || reason == FocusReason::Program) SelectAll();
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
