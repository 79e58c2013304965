/*
 * Reads and writes the one text that stands for a widget, be it content, caption or title, by
 * testing for each kind of widget in turn. Both functions test in the same order, and the first
 * match decides.
 */
#include "vcl/qt/widget_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "vcl/qt/edit_field.h"

namespace vcl::qt {

QString WidgetText(const QWidget* widget) {
    if (IsEditField(widget)) return EditFieldText(widget);
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    // Tested last, for windows of no kind above; a child widget of no known kind gives an empty
    // text.
    if (widget->isWindow()) return widget->windowTitle();
    return {};
}

void SetWidgetText(QWidget* widget, const QString& text) {
    if (IsEditField(widget)) {
        SetEditFieldText(widget, text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A list without typing can only select: a text it does not hold gives index -1, which
        // leaves nothing selected.
        if (combo->isEditable()) combo->setEditText(text);
        else combo->setCurrentIndex(combo->findText(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (widget->isWindow()) {
        widget->setWindowTitle(text);
    }
}

}  // namespace vcl::qt
