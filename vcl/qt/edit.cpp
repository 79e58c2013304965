#include "vcl/native/edit.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/line_field.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

namespace qt {
QWidget* NewEditWidget() {
    return new LineField;
}
}  // namespace qt

namespace native {

void SelectAll(ControlImpl& edit) {
    if (auto* widget = qt::WidgetAs<qt::LineField>(edit)) widget->selectAll();
}

int SelStart(const ControlImpl& edit) {
    const auto* widget = qt::WidgetAs<qt::LineField>(edit);
    if (!widget) return 0;
    return widget->hasSelectedText() ? widget->selectionStart() : widget->cursorPosition();
}

int SelLength(const ControlImpl& edit) {
    const auto* widget = qt::WidgetAs<qt::LineField>(edit);
    return widget ? static_cast<int>(widget->selectedText().size()) : 0;
}

std::string SelText(const ControlImpl& edit) {
    const auto* widget = qt::WidgetAs<qt::LineField>(edit);
    return widget ? qt::FromQt(widget->selectedText()) : std::string();
}

std::string TextUtf8(const ControlImpl& edit) {
    const auto* widget = qt::WidgetAs<qt::LineField>(edit);
    return widget ? qt::ToUtf8(widget->text()) : std::string();
}

void SetTextUtf8(ControlImpl& edit, const std::string& utf8) {
    edit.Apply([text = QString::fromStdString(utf8)](QWidget* widget) {
        static_cast<qt::LineField*>(widget)->setText(text);
    });
}

}  // namespace native
}  // namespace vcl
