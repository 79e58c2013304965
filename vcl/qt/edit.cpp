#include "vcl/edit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <limits>

#include "vcl/qt/control_impl.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

namespace {

class EditWidget : public QLineEdit {
protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // By the keyboard or from the program: the whole text is selected.
        // A mouse click places the cursor; a window coming back to the
        // front keeps what was selected.
        switch (event->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::OtherFocusReason: selectAll(); break;
            default: break;
        }
    }
};

QLineEdit* LineEditOf(const TEdit* edit) {
    return static_cast<QLineEdit*>(edit->Impl().widget.data());
}

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new ControlImpl(this, new EditWidget)) {
    LineEditOf(this)->setMaxLength(std::numeric_limits<int>::max());
    SetTabStop(true);
}

void TEdit::SetFocus() {
    TWinControl::SetFocus();
    SelectAll();
}

void TEdit::SelectAll() {
    if (auto* widget = LineEditOf(this)) widget->selectAll();
}

int TEdit::SelStart() const {
    const auto* widget = LineEditOf(this);
    if (!widget) return 0;
    return widget->hasSelectedText() ? widget->selectionStart() : widget->cursorPosition();
}

int TEdit::SelLength() const {
    const auto* widget = LineEditOf(this);
    return widget ? static_cast<int>(widget->selectedText().size()) : 0;
}

std::string TEdit::SelText() const {
    const auto* widget = LineEditOf(this);
    return widget ? qt::FromQt(widget->selectedText()) : std::string();
}

}  // namespace vcl
