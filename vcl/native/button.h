#pragma once
// The backend's push buttons.

namespace vcl {

class ControlImpl;
class TButton;

namespace native {
void SetDefault(ControlImpl& button, bool isDefault);
}

namespace events {
void ButtonClicked(TButton* button);
}

}  // namespace vcl
