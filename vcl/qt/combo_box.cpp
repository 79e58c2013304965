#include "vcl/combo_box.h"

#include <QComboBox>

#include "vcl/qt/control_impl.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

namespace {

QComboBox* ComboOf(const TComboBox* combo) {
    return static_cast<QComboBox*>(combo->Impl().widget.data());
}

class ComboItems : public TStrings {
public:
    explicit ComboItems(const TComboBox* combo) : combo_(combo) {}
    int Add(const std::string& text) override {
        QComboBox* widget = ComboOf(combo_);
        if (!widget) return -1;
        const int selected = widget->currentIndex();
        widget->addItem(qt::ToQt(text));
        // Adding never selects: a list without a selection keeps none.
        if (widget->currentIndex() != selected) widget->setCurrentIndex(selected);
        return widget->count() - 1;
    }
    void Clear() override {
        if (QComboBox* widget = ComboOf(combo_)) widget->clear();
    }
    int Count() const override {
        const QComboBox* widget = ComboOf(combo_);
        return widget ? widget->count() : 0;
    }
    std::string Strings(int index) const override {
        const QComboBox* widget = ComboOf(combo_);
        if (!widget || index < 0 || index >= widget->count()) return {};
        return qt::FromQt(widget->itemText(index));
    }

private:
    const TComboBox* combo_;
};

}  // namespace

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner, new ControlImpl(this, new QComboBox)), items_(std::make_unique<ComboItems>(this)) {
    ComboOf(this)->setEditable(true);
    SetTabStop(true);
}

TComboBox::~TComboBox() = default;

int TComboBox::ItemIndex() const {
    const QComboBox* widget = ComboOf(this);
    return widget ? widget->currentIndex() : -1;
}

void TComboBox::SetItemIndex(int index) {
    QComboBox* widget = ComboOf(this);
    if (!widget) return;
    widget->setCurrentIndex(index >= 0 && index < widget->count() ? index : -1);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    if (QComboBox* widget = ComboOf(this)) widget->setEditable(style == TComboBoxStyle::csDropDown);
}

}  // namespace vcl
