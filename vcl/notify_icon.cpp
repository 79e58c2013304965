// The notification-area icons the program has, as it gave them: the calls
// that add, change and remove one, the tip's 63 bytes, and the clicks that
// come back as the icon's callback message. Each backend only shows them.

#include "vcl/notify_icon.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/system/code_page.h"
#include "vcl/native/application.h"
#include "vcl/native/notify_icon.h"
#include "vcl/notify_icon_registry.h"
#include "vcl/port.h"

namespace vcl {

namespace notify_icons {

std::vector<std::unique_ptr<IconEntry>>& Icons() {
    static std::vector<std::unique_ptr<IconEntry>> icons;
    return icons;
}

std::optional<bool> notifyAreaOverride;
std::function<void(DWORD, const NOTIFYICONDATA&)> observer;

IconEntry* FindIcon(HWND window, UINT id) {
    for (auto& icon : Icons())
        if (icon->window == window && icon->id == id) return icon.get();
    return nullptr;
}

}  // namespace notify_icons

using namespace notify_icons;

namespace {

// What the record changes, on a copy of the icon's look.
native::NotifyIconLook Changed(const IconEntry& icon, const NOTIFYICONDATA& data) {
    native::NotifyIconLook look = icon.look;
    if (data.uFlags & NIF_MESSAGE) look.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) look.icon = data.hIcon;
    // At most 63 bytes before the zero byte.
    if (data.uFlags & NIF_TIP) look.tip.assign(data.szTip, strnlen(data.szTip, sizeof data.szTip - 1));
    return look;
}

void Take(IconEntry& icon, const NOTIFYICONDATA& data, const native::NotifyIconLook& look) {
    if (data.uFlags & NIF_MESSAGE) icon.sendsMessages = true;
    icon.look = look;
}

BOOL Carry(DWORD message, const NOTIFYICONDATA& data) {
    // Only the first version's record is read; an icon needs a window to
    // report to.
    if (data.cbSize != NOTIFYICONDATAA_V1_SIZE || !native::NotifyIconWindow(data.hWnd)) return FALSE;
    IconEntry* existing = FindIcon(data.hWnd, data.uID);
    switch (message) {
        case NIM_ADD: {
            if (existing) return FALSE;
            auto icon = std::make_unique<IconEntry>();
            icon->window = data.hWnd;
            icon->id = data.uID;
            const native::NotifyIconLook look = Changed(*icon, data);
            Take(*icon, data, look);
            icon->impl.reset(native::CreateNotifyIcon(data.hWnd, data.uID));
            const bool added = native::AddNotifyIcon(*icon->impl, look);
            // Kept also when the area is missing: a new area gets it again.
            Icons().push_back(std::move(icon));
            return added ? TRUE : FALSE;
        }
        case NIM_MODIFY: {
            if (!existing) return FALSE;
            const native::NotifyIconLook look = Changed(*existing, data);
            if (!native::ModifyNotifyIcon(*existing->impl, look, data.uFlags)) return FALSE;
            Take(*existing, data, look);
            return TRUE;
        }
        case NIM_DELETE: {
            if (!existing) return FALSE;
            const bool removed = native::RemoveNotifyIcon(*existing->impl);
            auto& icons = Icons();
            for (auto it = icons.begin(); it != icons.end(); ++it)
                if (it->get() == existing) {
                    icons.erase(it);
                    break;
                }
            return removed ? TRUE : FALSE;
        }
        default: return FALSE;
    }
}

}  // namespace

BOOL Shell_NotifyIconA(DWORD dwMessage, NOTIFYICONDATA* lpData) {
    if (!lpData) return FALSE;
    const BOOL result = Carry(dwMessage, *lpData);
    if (observer) observer(dwMessage, *lpData);
    return result;
}

bool NotifyAreaAvailable() {
    if (notifyAreaOverride) return *notifyAreaOverride;
    return native::NotifyAreaPresent();
}

bool WaitForNotifyArea(unsigned milliseconds) {
    if (notifyAreaOverride) return *notifyAreaOverride;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!native::NotifyAreaPresent()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        native::ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void AttachNotifyIconMenu(HWND hWnd, UINT uID, TPopupMenu* menu) {
    IconEntry* icon = FindIcon(hWnd, uID);
    if (!icon) return;
    icon->menu = menu;
    native::SetNotifyIconMenu(*icon->impl, menu);
}

void ReleaseNotifyIcons() {
    for (auto& icon : Icons()) native::RemoveNotifyIcon(*icon->impl);
    Icons().clear();
}

namespace events {

void NotifyIconClicked(HWND window, UINT id, UINT mouseMessage) {
    IconEntry* icon = FindIcon(window, id);
    if (!icon || !icon->sendsMessages) return;
    native::SendIconMessage(window, icon->look.callbackMessage, id, mouseMessage);
}

void NotifyAreaRecreated() {
    // The new area knows none of the icons: each goes in again as it was.
    for (auto& icon : Icons()) native::AddNotifyIcon(*icon->impl, icon->look);
}

}  // namespace events

}  // namespace vcl
