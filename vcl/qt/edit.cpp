#include <QFocusEvent>
#include <QLineEdit>
#include <limits>

#include "vcl/native.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

namespace {

// QLineEdit::selectAll lays the whole text out once more, which a text of
// megabytes feels; a selection set from its start to its end does not.
void SelectWhole(QLineEdit* edit) {
    edit->setSelection(0, static_cast<int>(edit->text().size()));
}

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
            case Qt::OtherFocusReason: SelectWhole(this); break;
            default: break;
        }
    }
};

// Past this many characters the field is drawn without text shaping and
// kerning: the line edit shapes its whole text at each setText and again at
// each paint, a cursor blink included, which costs a second or more a
// megabyte. Unshaped, Latin and Japanese look the same but for kerning, and
// no one reads that far along one line anyway.
constexpr qsizetype LongText = 4096;

}  // namespace

namespace qt {
void SetEditText(QLineEdit* edit, const QString& text) {
    const bool unshaped = text.size() > LongText;
    if (unshaped != ((edit->font().styleStrategy() & QFont::PreferNoShaping) != 0)) {
        // Before the text: a font change lays out what the field holds.
        edit->clear();
        QFont font = edit->font();
        font.setStyleStrategy(unshaped ? QFont::PreferNoShaping : QFont::PreferDefault);
        font.setKerning(!unshaped);
        edit->setFont(font);
    }
    edit->setText(text);
}

QWidget* NewEditWidget() {
    auto* widget = new EditWidget;
    widget->setMaxLength(std::numeric_limits<int>::max());
    return widget;
}
}  // namespace qt

namespace native {

void SelectAll(ControlImpl& edit) {
    if (auto* widget = qt::WidgetAs<QLineEdit>(edit)) SelectWhole(widget);
}

int SelStart(const ControlImpl& edit) {
    const auto* widget = qt::WidgetAs<QLineEdit>(edit);
    if (!widget) return 0;
    return widget->hasSelectedText() ? widget->selectionStart() : widget->cursorPosition();
}

int SelLength(const ControlImpl& edit) {
    const auto* widget = qt::WidgetAs<QLineEdit>(edit);
    return widget ? static_cast<int>(widget->selectedText().size()) : 0;
}

std::string SelText(const ControlImpl& edit) {
    const auto* widget = qt::WidgetAs<QLineEdit>(edit);
    return widget ? qt::FromQt(widget->selectedText()) : std::string();
}

std::string TextUtf8(const ControlImpl& edit) {
    const auto* widget = qt::WidgetAs<QLineEdit>(edit);
    return widget ? widget->text().toStdString() : std::string();
}

void SetTextUtf8(ControlImpl& edit, const std::string& utf8) {
    edit.Apply([text = QString::fromStdString(utf8)](QWidget* widget) {
        qt::SetEditText(static_cast<QLineEdit*>(widget), text);
    });
}

}  // namespace native
}  // namespace vcl
