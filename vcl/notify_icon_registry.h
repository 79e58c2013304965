#pragma once
// The notification-area icons the program added, for the class library's
// own files: its rules and the test seam read the same entries.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "vcl/native/notify_icon.h"
#include "vcl/notify_icon.h"

namespace vcl::notify_icons {

struct NotifyIconImplDeleter {
    void operator()(NotifyIconImpl* impl) const { native::DestroyNotifyIcon(impl); }
};

struct IconEntry {
    HWND window = 0;
    UINT id = 0;
    bool sendsMessages = false;
    native::NotifyIconLook look;
    TPopupMenu* menu = nullptr;
    std::unique_ptr<NotifyIconImpl, NotifyIconImplDeleter> impl;
};

std::vector<std::unique_ptr<IconEntry>>& Icons();
IconEntry* FindIcon(HWND window, UINT id);

// Whether the area opens an attached menu itself; then no right click
// reaches the window.
bool OpensMenus();
bool MenuAttached(const IconEntry& icon);

// The service's one hook: the system's answers replaced (whether there is a
// notification area, whether it opens attached menus itself), and a watcher
// told of every call once it was carried out. Unset, the system answers.
extern std::optional<bool> notifyAreaOverride;
extern std::optional<bool> menuOnlyOverride;
extern std::function<void(DWORD, const NOTIFYICONDATA&)> observer;

}  // namespace vcl::notify_icons
