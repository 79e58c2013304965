#include "vcl/native.h"
#include "vcl/radio_button.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

bool Checked(const ControlImpl& radio) {
    return radio.hwnd && SendMessageW(radio.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(ControlImpl& radio, bool checked) {
    if (!radio.hwnd) return;
    if (checked) {
        // The others of its parent go off, as a click does.
        for (HWND sibling = GetWindow(GetParent(radio.hwnd), GW_CHILD); sibling;
             sibling = GetWindow(sibling, GW_HWNDNEXT)) {
            ControlImpl* other = win32::ImplOf(sibling);
            if (other && other != &radio && other->kind == NativeKind::RadioButton)
                SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    SendMessageW(radio.hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    win32::RadioGroupChanged(GetParent(radio.hwnd));
}

}  // namespace vcl::native
