#include "vcl/native/button.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

void SetDefault(ControlImpl& button, bool isDefault) {
    if (!button.hwnd) return;
    // The look only: Enter reaches the class library, which presses it.
    SendMessageW(button.hwnd, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace vcl::native
