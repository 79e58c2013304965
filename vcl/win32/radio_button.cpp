/*
 * A radio button's check mark, read from and written to its window with button messages; without a
 * window the button counts as unchecked.
 */
#include "vcl/native/radio_button.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

bool Checked(const ControlImpl& radio) {
    return radio.hwnd && SendMessageW(radio.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(ControlImpl& radio, bool checked) {
    if (!radio.hwnd && !checked) return;  // made unchecked
    if (win32::WindowOf(radio)) SendMessageW(radio.hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace vcl::native
