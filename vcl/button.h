#pragma once
// A push button. "&" in its caption marks the access key (Alt + letter).

#include "vcl/control.h"

namespace vcl {

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    TNotifyEvent OnClick;

    // The Enter key presses the default button unless another button has
    // the focus.
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    // Presses the button: runs OnClick.
    void Click();

private:
    bool default_ = false;
};

}  // namespace vcl
