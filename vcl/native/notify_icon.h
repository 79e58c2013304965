#pragma once
// The notification-area icon as a backend shows it. The registry in
// vcl/notify_icon.cpp keeps the icons and their records; these calls put
// one into the area, change and remove it, and nothing more.

#include <string>

#include "vcl/win_types.h"

namespace vcl {

class NotifyIconImpl;
class TPopupMenu;

namespace native {

// What the area shows of an icon and where its clicks go.
struct NotifyIconLook {
    UINT callbackMessage = 0;
    HICON icon = 0;
    std::string tip;  // code page 932, at most 63 bytes
};

// Whether the handle names a window that can own an icon.
bool NotifyIconWindow(HWND window);

NotifyIconImpl* CreateNotifyIcon(HWND window, UINT id);
// After RemoveNotifyIcon, or for one the area never took.
void DestroyNotifyIcon(NotifyIconImpl* icon);
// Puts the icon into the area, or changes what it shows (flags: NIF_*);
// false when the area refused it.
bool AddNotifyIcon(NotifyIconImpl& icon, const NotifyIconLook& look);
bool ModifyNotifyIcon(NotifyIconImpl& icon, const NotifyIconLook& look, UINT flags);
bool RemoveNotifyIcon(NotifyIconImpl& icon);
// The menu that hosts which open only a menu of the icon's own show.
void SetNotifyIconMenu(NotifyIconImpl& icon, TPopupMenu* menu);
#ifdef _WIN32
// The picture the area got, which may be another size of the one given.
HICON NotifyIconPicture(const NotifyIconImpl& icon);
#endif

// Whether the desktop has an area to hold icons now.
bool NotifyAreaPresent();
// Whether that area opens the icon's menu itself and passes no right click.
bool NotifyAreaOpensMenus();

// The icon's callback message, delivered to its window as the area sends it.
void SendIconMessage(HWND window, UINT message, UINT id, UINT mouseMessage);

}  // namespace native

namespace events {
// A click on the icon, as the mouse message the window gets for it
// (WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MBUTTONDOWN).
void NotifyIconClicked(HWND window, UINT id, UINT mouseMessage);
// A new area replaced one that forgot every icon (a restarted taskbar).
void NotifyAreaRecreated();
}  // namespace events

// The registry's own: removes the icons still in place, before the window
// system goes.
void ReleaseNotifyIcons();

}  // namespace vcl
