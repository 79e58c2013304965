// The notification-area icon on Qt: one TrayIcon per icon, its clicks
// handed to the registry as mouse messages.

#include "vcl/native/notify_icon.h"

#include <QSystemTrayIcon>

#include "vcl/application.h"
#include "vcl/control.h"
#include "vcl/notify_icon.h"
#include "vcl/popup_menu.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/icons.h"
#include "vcl/qt/menu_impl.h"
#include "vcl/qt/qt_text.h"
#include "vcl/qt/status_notifier_item.h"
#include "vcl/qt/tray_icon.h"

namespace vcl {

// The callback keeps copies of the window handle and the id, so each mouse message from the tray
// is reported with the icon it belongs to.
class NotifyIconImpl {
public:
    NotifyIconImpl(HWND window, UINT id)
        : tray([window, id](unsigned mouse) { events::NotifyIconClicked(window, id, mouse); }) {}
    qt::TrayIcon tray;
};

namespace native {

namespace {

// A part whose flag is missing keeps what it showed before.
void Show(NotifyIconImpl& icon, const NotifyIconLook& look, UINT flags) {
    if (flags & NIF_ICON) icon.tray.SetIcon(qt::IconOfHandle(look.icon));
    if (flags & NIF_TIP) icon.tray.SetToolTip(qt::ToQt(look.tip));
}

}  // namespace

bool NotifyIconWindow(HWND window) {
    return qt::WindowOfHandle(window) != nullptr;
}

NotifyIconImpl* CreateNotifyIcon(HWND window, UINT id) {
    return new NotifyIconImpl(window, id);
}

void DestroyNotifyIcon(NotifyIconImpl* icon) {
    delete icon;
}

bool AddNotifyIcon(NotifyIconImpl& icon, const NotifyIconLook& look) {
    // Picture and tip are set before the icon is shown, so that it does not appear without them.
    Show(icon, look, NIF_ICON | NIF_TIP);
    icon.tray.Show();
    return true;
}

bool ModifyNotifyIcon(NotifyIconImpl& icon, const NotifyIconLook& look, UINT flags) {
    Show(icon, look, flags);
    return true;
}

bool RemoveNotifyIcon(NotifyIconImpl& icon) {
    icon.tray.Hide();
    return true;
}

void SetNotifyIconMenu(NotifyIconImpl& icon, TPopupMenu* menu) {
    // Null takes the menu off, and so does a TPopupMenu whose QMenu is already gone, since the
    // QPointer then gives null.
    icon.tray.SetMenu(menu ? menu->Impl().menu.data() : nullptr);
}

bool NotifyAreaPresent() {
    return qt::StatusNotifierHostPresent() || QSystemTrayIcon::isSystemTrayAvailable();
}

// Narrower than NotifyAreaPresent: where there is only a tray that Qt reports, that one is true
// and this one false.
bool NotifyAreaOpensMenus() {
    return qt::StatusNotifierHostPresent();
}

void SendIconMessage(HWND window, UINT message, UINT id, UINT mouseMessage) {
    TWinControl* target = qt::WindowOfHandle(window);
    // The handle may no longer belong to a window; the message is then dropped.
    if (!target) return;
    Guarded(target, [target, message, id, mouseMessage] {
        // The id travels as the first parameter and the mouse message as the second, the way
        // Windows passes an icon's callback message.
        target->Perform(message, id, static_cast<LPARAM>(mouseMessage));
    });
}

}  // namespace native
}  // namespace vcl
