#include "vcl/message_box.h"
#include "vcl/native.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    return MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}

int ShowMessageBoxUtf8(HWND owner, const std::string& utf8Text, const std::string& caption, UINT flags) {
    return MessageBoxW(owner, win32::Wide(utf8Text).c_str(), win32::Wide(win32::ToUtf8(caption)).c_str(), flags);
}

}  // namespace vcl::native
