// The notification-area icon on Windows: the system's wide call on its
// first version's record. The system sends each click to the icon's window
// as its callback message.

#include "vcl/native/notify_icon.h"

#include <algorithm>
#include <cstring>

#include "vcl/notify_icon.h"
#include "vcl/win32/control_impl.h"

namespace vcl {

class NotifyIconImpl {
public:
    HWND window = nullptr;
    UINT id = 0;
    HICON shown = nullptr;  // the picture the area got
};

namespace native {

namespace {

// The program's own icon in the size the notification area shows at the
// current dpi (SM_CXSMICON: 16 at 96 dpi, 24 at 144), taken from the
// resource's images; handed over at its large size, it would be shrunk
// until its lines vanish. Another icon goes as it is.
HICON NotifyAreaIcon(HICON icon) {
    HMODULE module = GetModuleHandleW(nullptr);
    if (!icon || icon != LoadIconW(module, L"MAINICON")) return icon;
    HANDLE small = LoadImageW(module, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                              GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    return small ? static_cast<HICON>(small) : icon;
}

bool Call(DWORD message, NotifyIconImpl& icon, const NotifyIconLook& look, UINT flags) {
    // The system's wide record of the first version, with the tip's code
    // page 932 text as Unicode.
    ::NOTIFYICONDATAW wide{};
    wide.cbSize = NOTIFYICONDATAW_V1_SIZE;
    wide.hWnd = icon.window;
    wide.uID = icon.id;
    wide.uFlags = flags;
    wide.uCallbackMessage = look.callbackMessage;
    wide.hIcon = (flags & NIF_ICON) ? NotifyAreaIcon(look.icon) : nullptr;
    const std::wstring tip = win32::WideOfCp932(look.tip);
    tip.copy(wide.szTip, std::min<std::size_t>(tip.size(), 63));
    const bool done = ::Shell_NotifyIconW(message, &wide) != FALSE;
    if (done && (flags & NIF_ICON)) icon.shown = wide.hIcon;
    return done;
}

}  // namespace

bool NotifyIconWindow(HWND window) {
    return IsWindow(window) != FALSE;
}

NotifyIconImpl* CreateNotifyIcon(HWND window, UINT id) {
    auto* icon = new NotifyIconImpl;
    icon->window = window;
    icon->id = id;
    return icon;
}

void DestroyNotifyIcon(NotifyIconImpl* icon) {
    delete icon;
}

bool AddNotifyIcon(NotifyIconImpl& icon, const NotifyIconLook& look) {
    return Call(NIM_ADD, icon, look, NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

bool ModifyNotifyIcon(NotifyIconImpl& icon, const NotifyIconLook& look, UINT flags) {
    return Call(NIM_MODIFY, icon, look, flags);
}

bool RemoveNotifyIcon(NotifyIconImpl& icon) {
    return Call(NIM_DELETE, icon, NotifyIconLook{}, 0);
}

void SetNotifyIconMenu(NotifyIconImpl&, TPopupMenu*) {
    // Clicks on the icon arrive as messages: the program opens its menu.
}

HICON NotifyIconPicture(const NotifyIconImpl& icon) {
    return icon.shown;
}

bool NotifyAreaPresent() {
    // Windows always has one; after Explorer restarts, it announces the new
    // one with "TaskbarCreated".
    return true;
}

bool NotifyAreaOpensMenus() {
    return false;
}

void SendIconMessage(HWND window, UINT message, UINT id, UINT mouseMessage) {
    SendMessageW(window, message, id, static_cast<LPARAM>(mouseMessage));
}

}  // namespace native
}  // namespace vcl
