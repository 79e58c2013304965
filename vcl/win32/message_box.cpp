#include "vcl/message_box.h"
#include "vcl/native/message_box.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

// Without a caption the system gives the box its own title, in the
// system's language.
int ShowMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags) {
    return MessageBoxW(owner, win32::WideOfCp932(text).c_str(),
                       caption ? win32::WideOfCp932(caption).c_str() : nullptr, flags);
}

int ShowMessageBoxUtf8(HWND owner, const std::string& utf8Text, const char* caption, UINT flags) {
    return MessageBoxW(owner, win32::Wide(utf8Text).c_str(),
                       caption ? win32::WideOfCp932(caption).c_str() : nullptr, flags);
}

}  // namespace vcl::native
