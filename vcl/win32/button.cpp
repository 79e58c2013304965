#include "vcl/native.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

void SetDefault(ControlImpl& button, bool isDefault) {
    if (!button.hwnd) return;
    SendMessageW(button.hwnd, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    // Enter presses it; the form that holds it keeps it.
    HWND root = GetAncestor(button.hwnd, GA_ROOT);
    if (ControlImpl* form = win32::ImplOf(root)) {
        if (isDefault)
            form->defaultButton = button.hwnd;
        else if (form->defaultButton == button.hwnd)
            form->defaultButton = nullptr;
    }
}

}  // namespace vcl::native
