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

// The service's one hook: the system's answer whether there is a
// notification area replaced, and a watcher told of every call once it was
// carried out. Unset, the system answers.
extern std::optional<bool> notifyAreaOverride;
extern std::function<void(DWORD, const NOTIFYICONDATA&)> observer;

}  // namespace vcl::notify_icons
