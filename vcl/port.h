#pragma once
// What a port to a desktop other than the original system needs beyond the
// system's own calls.

#include <functional>

#include "vcl/win_types.h"

namespace vcl {

class TControl;
class TPopupMenu;

// Whether the desktop has a notification area to hold icons now.
bool NotifyAreaAvailable();

// Handles messages until the desktop has a notification area or the time
// is up (a panel started at login may come a little after the program);
// whether there is one. Icons added before dock when one appears.
bool WaitForNotifyArea(unsigned milliseconds);

// Some notification areas (D-Bus StatusNotifierItem hosts) open a menu the
// icon exports themselves and pass no right click to the program: there
// this menu is the icon's (hWnd, uID) exported one. Elsewhere clicks arrive
// as messages and the menu stays the program's to open.
void AttachNotifyIconMenu(HWND hWnd, UINT uID, TPopupMenu* menu);

// Runs the call from the message loop once the current message is done;
// dropped when the control has gone by then.
void QueueCall(TControl* context, std::function<void()> call);

}  // namespace vcl
