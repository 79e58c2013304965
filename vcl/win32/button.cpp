#include "vcl/native/button.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

void SetDefault(ControlImpl& button, bool isDefault) {
    if (!button.hwnd && !isDefault) return;  // made a plain one
    if (!win32::WindowOf(button)) return;
    const LONG_PTR style = GetWindowLongPtrW(button.hwnd, GWL_STYLE) & BS_TYPEMASK;
    if (style == (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)) return;  // each change redraws it
    // The look only: Enter reaches the class library, which presses it.
    SendMessageW(button.hwnd, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace vcl::native
