#pragma once
// A radio button. The radio buttons of one parent form a group: checking
// one unchecks the others, and the tab stop goes with the checked one.

#include "vcl/control.h"

namespace vcl {

class TRadioButton;
namespace events {
void RadioButtonToggled(TRadioButton* radio, bool checked);
}

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const;
    void SetChecked(bool checked);

private:
    friend void events::RadioButtonToggled(TRadioButton* radio, bool checked);
    void CheckedChanged(bool checked);
};

}  // namespace vcl
