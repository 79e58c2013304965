#include "vcl/notify_icon.h"

#include <functional>

#include "vcl/port.h"
#include "vcl/win32/control_impl.h"

namespace vcl {

namespace win32 {
std::function<void(DWORD, const NOTIFYICONDATAA&)>& NotifyIconObserver() {
    static std::function<void(DWORD, const NOTIFYICONDATAA&)> observer;
    return observer;
}
}  // namespace win32

BOOL Shell_NotifyIconA(DWORD dwMessage, NOTIFYICONDATAA* lpData) {
    // The first version's record is the start of every later one.
    const BOOL result = ::Shell_NotifyIconA(dwMessage, reinterpret_cast<::NOTIFYICONDATAA*>(lpData));
    if (lpData && win32::NotifyIconObserver()) win32::NotifyIconObserver()(dwMessage, *lpData);
    return result;
}

bool NotifyAreaAvailable() {
    // Windows always has one; when Explorer restarts, it announces the new
    // one with "TaskbarCreated".
    return true;
}

void AttachNotifyIconMenu(HWND, UINT, TPopupMenu*) {}

}  // namespace vcl
