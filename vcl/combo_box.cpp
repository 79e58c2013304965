/*
 * A drop-down list whose items live only in the native control. ComboItems is a view that turns
 * each TStrings call into a native one, so there is no second list to keep in step.
 */
#include "vcl/combo_box.h"

#include "vcl/native/combo_box.h"

namespace vcl {

namespace {

// The list's items as the native list holds them.
class ComboItems : public TStrings {
public:
    explicit ComboItems(const TComboBox* combo) : combo_(combo) {}
    int Add(const std::string& text) override { return native::AddItem(combo_->Impl(), text); }
    void Clear() override { native::ClearItems(combo_->Impl()); }
    int Count() const override { return native::ItemCount(combo_->Impl()); }
    std::string Strings(int index) const override {
        if (index < 0 || index >= Count()) return {};
        return native::ItemText(combo_->Impl(), index);
    }

private:
    // Not owned: the combo owns this object through items_, so the pointer outlives its use.
    const TComboBox* combo_;
};

}  // namespace

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner, NativeKind::ComboBox), items_(std::make_unique<ComboItems>(this)) {
    SetTabStop(true);
}

TComboBox::~TComboBox() = default;

int TComboBox::ItemIndex() const {
    return native::ItemIndex(Impl());
}

void TComboBox::SetItemIndex(int index) {
    // With 3 items, index 2 is passed on, while 3 or -5 becomes -1 and clears the selection.
    native::SetItemIndex(Impl(), index >= 0 && index < items_->Count() ? index : -1);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    native::SetEditable(Impl(), style == TComboBoxStyle::csDropDown);
}

}  // namespace vcl
