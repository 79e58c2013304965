#include <QComboBox>
#include <QStringListModel>

#include "vcl/native/combo_box.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

namespace qt {
QWidget* NewComboBoxWidget() {
    auto* widget = new QComboBox;
    // Items are plain texts: a list of strings holds a folder's thousands
    // in a fraction of the room an item object each takes.
    widget->setModel(new QStringListModel(widget));
    widget->setEditable(true);
    return widget;
}
}  // namespace qt

namespace {
// Adding an item leaves the selection as it was.
void Append(QComboBox* widget, const QString& item) {
    const int selected = widget->currentIndex();
    widget->addItem(item);
    if (widget->currentIndex() != selected) widget->setCurrentIndex(selected);
}
}  // namespace

namespace native {

int AddItem(ControlImpl& combo, const std::string& text) {
    QComboBox* widget = qt::WidgetAs<QComboBox>(combo);
    if (!widget) return -1;
    Append(widget, qt::ToQt(text));
    return widget->count() - 1;
}

void ClearItems(ControlImpl& combo) {
    combo.Apply([](QWidget* widget) { static_cast<QComboBox*>(widget)->clear(); });
}

int ItemCount(const ControlImpl& combo) {
    const QComboBox* widget = qt::WidgetAs<QComboBox>(combo);
    return widget ? widget->count() : 0;
}

std::string ItemText(const ControlImpl& combo, int index) {
    const QComboBox* widget = qt::WidgetAs<QComboBox>(combo);
    return widget ? qt::FromQt(widget->itemText(index)) : std::string();
}

int ItemIndex(const ControlImpl& combo) {
    const QComboBox* widget = qt::WidgetAs<QComboBox>(combo);
    return widget ? widget->currentIndex() : -1;
}

void SetItemIndex(ControlImpl& combo, int index) {
    combo.Apply([index](QWidget* widget) { static_cast<QComboBox*>(widget)->setCurrentIndex(index); });
}

void SetEditable(ControlImpl& combo, bool editable) {
    combo.Apply([editable](QWidget* widget) { static_cast<QComboBox*>(widget)->setEditable(editable); });
}

}  // namespace native
}  // namespace vcl
