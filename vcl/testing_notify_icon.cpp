// The test seam's notification-area part, over the class library's own
// registry: the same for every backend.

#include <optional>
#include <string>

#include "core/system/code_page.h"
#include "vcl/messages.h"
#include "vcl/notify_icon_registry.h"
#include "vcl/testing.h"

namespace vcl {

using namespace notify_icons;

namespace {

std::optional<bool> menuOnlyOverride;

// A menu the area opens itself: there no right click reaches the window.
bool MenuAttached(const IconEntry& icon) {
    return icon.menu && (menuOnlyOverride ? *menuOnlyOverride : native::NotifyAreaOpensMenus());
}

}  // namespace

namespace testing {

void SetNotifyAreaOverride(std::optional<bool> available) { notifyAreaOverride = available; }

void SetMenuOnlyNotifyAreaOverride(std::optional<bool> menuOnly) { menuOnlyOverride = menuOnly; }

void SetNotifyIconObserver(std::function<void(DWORD, const NOTIFYICONDATA&)> callback) {
    observer = std::move(callback);
}

int NotifyIconCount() { return static_cast<int>(Icons().size()); }

std::optional<std::string> NotifyIconTip(HWND hWnd, UINT uID) {
    IconEntry* icon = FindIcon(hWnd, uID);
    if (!icon) return std::nullopt;
    return zarbel::system::Cp932ToUtf8Lossy(icon->look.tip);
}

bool ActOnNotifyIcon(HWND hWnd, UINT uID, IconAction action) {
    IconEntry* icon = FindIcon(hWnd, uID);
    if (!icon) return false;
    // The area opens the attached menu itself: the window sees nothing.
    if (action == IconAction::Context && MenuAttached(*icon)) return true;
    // Trigger, Context, DoubleClick, MiddleClick, in IconAction's order.
    constexpr UINT mouseMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MBUTTONDOWN};
    events::NotifyIconClicked(hWnd, uID, mouseMessages[static_cast<int>(action)]);
    return true;
}

bool NotifyIconHasAttachedMenu(HWND hWnd, UINT uID) {
    IconEntry* icon = FindIcon(hWnd, uID);
    return icon && MenuAttached(*icon);
}

#ifdef _WIN32
HICON NotifyIconPicture(HWND hWnd, UINT uID) {
    IconEntry* icon = FindIcon(hWnd, uID);
    return icon ? native::NotifyIconPicture(*icon->impl) : nullptr;
}
#endif

}  // namespace testing
}  // namespace vcl
