#include <QComboBox>

#include "vcl/native.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

namespace qt {
QWidget* NewComboBoxWidget() {
    auto* widget = new QComboBox;
    widget->setEditable(true);
    return widget;
}
}  // namespace qt

namespace native {

int AddItem(ControlImpl& combo, const std::string& text) {
    QComboBox* widget = qt::WidgetAs<QComboBox>(combo);
    if (!widget) return -1;
    const int selected = widget->currentIndex();
    widget->addItem(qt::ToQt(text));
    if (widget->currentIndex() != selected) widget->setCurrentIndex(selected);
    return widget->count() - 1;
}

void ClearItems(ControlImpl& combo) {
    if (QComboBox* widget = qt::WidgetAs<QComboBox>(combo)) widget->clear();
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
    if (QComboBox* widget = qt::WidgetAs<QComboBox>(combo)) widget->setCurrentIndex(index);
}

void SetEditable(ControlImpl& combo, bool editable) {
    if (QComboBox* widget = qt::WidgetAs<QComboBox>(combo)) widget->setEditable(editable);
}

}  // namespace native
}  // namespace vcl
