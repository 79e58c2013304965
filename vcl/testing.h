#pragma once
// Seams for tests: message boxes answered without showing, the notification
// area's presence, and the icons' calls and clicks.

#include <functional>
#include <optional>
#include <string>

#include "vcl/notify_icon.h"
#include "vcl/win_types.h"

namespace vcl::testing {

struct MessageBoxCall {
    HWND Owner = 0;
    std::string Text;
    std::string Caption;  // the title shown: the default one for a null caption
    UINT Flags = 0;
};

// While a hook is set, no box is shown: each goes to the hook, whose answer
// MessageBox returns. An empty hook restores the real boxes.
void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook);

// Replaces the platform's answer to NotifyAreaAvailable; nullopt asks it again.
void SetNotifyAreaOverride(std::optional<bool> available);

// Sees every Shell_NotifyIconA call, after it was carried out.
void SetNotifyIconObserver(std::function<void(DWORD message, const NOTIFYICONDATA& data)> observer);

// The icons in place now, and one icon's tip (nullopt when absent).
int NotifyIconCount();
std::optional<std::string> NotifyIconTip(HWND hWnd, UINT uID);

// What the user can do to an icon, as the window system reports it.
enum class IconAction { Trigger, Context, DoubleClick, MiddleClick };
// False when the icon does not exist.
bool ActOnNotifyIcon(HWND hWnd, UINT uID, IconAction action);

// Whether a menu is attached to the icon for hosts that open only that.
bool NotifyIconHasAttachedMenu(HWND hWnd, UINT uID);

// Forces the D-Bus (StatusNotifierItem) answer that AttachNotifyIconMenu
// acts on; nullopt asks the session bus again.
void SetMenuOnlyNotifyAreaOverride(std::optional<bool> menuOnly);

}  // namespace vcl::testing
