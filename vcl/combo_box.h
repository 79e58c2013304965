#pragma once
// A drop-down list of texts with a selected item (-1 for none).

#include <memory>

#include "vcl/control.h"
#include "vcl/strings.h"

namespace vcl {

enum class TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TStrings* Items() const { return items_.get(); }
    int ItemIndex() const;
    void SetItemIndex(int index);
    // csDropDownList: choosing only, no typing.
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);

private:
    std::unique_ptr<TStrings> items_;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
};

}  // namespace vcl
