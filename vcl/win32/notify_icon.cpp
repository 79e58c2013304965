#include "vcl/notify_icon.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "vcl/port.h"
#include "vcl/testing.h"
#include "vcl/win32/control_impl.h"

namespace vcl {

namespace {

// The icons this program has in the notification area, as it gave them.
struct IconEntry {
    HWND window;
    UINT id;
    UINT callbackMessage;
    std::string tip;
    HICON shown = nullptr;  // the picture the area got
};

std::vector<IconEntry>& Icons() {
    static std::vector<IconEntry> icons;
    return icons;
}

std::optional<bool> notifyAreaOverride;
std::function<void(DWORD, const NOTIFYICONDATAA&)> observer;

IconEntry* FindIcon(HWND window, UINT id) {
    for (IconEntry& icon : Icons())
        if (icon.window == window && icon.id == id) return &icon;
    return nullptr;
}

void Record(DWORD message, const NOTIFYICONDATAA& data) {
    IconEntry* icon = FindIcon(data.hWnd, data.uID);
    if (message == NIM_DELETE) {
        auto& icons = Icons();
        for (auto it = icons.begin(); it != icons.end(); ++it)
            if (&*it == icon) {
                icons.erase(it);
                break;
            }
        return;
    }
    if (message == NIM_ADD && !icon) {
        Icons().push_back(IconEntry{data.hWnd, data.uID, 0, {}, nullptr});
        icon = &Icons().back();
    }
    if (!icon) return;
    if (data.uFlags & NIF_MESSAGE) icon->callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) icon->shown = data.hIcon;
    if (data.uFlags & NIF_TIP) icon->tip.assign(data.szTip, strnlen(data.szTip, sizeof data.szTip - 1));
}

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

}  // namespace

BOOL Shell_NotifyIconA(DWORD dwMessage, NOTIFYICONDATAA* lpData) {
    // Only the first version's record is read here; an icon needs a window
    // to report to.
    if (!lpData || lpData->cbSize != NOTIFYICONDATAA_V1_SIZE || !IsWindow(lpData->hWnd)) return FALSE;
    NOTIFYICONDATAA sent = *lpData;
    if (sent.uFlags & NIF_ICON) sent.hIcon = NotifyAreaIcon(sent.hIcon);
    // The system's wide record of the first version, with the tip's code
    // page 932 text as Unicode.
    ::NOTIFYICONDATAW wide{};
    wide.cbSize = NOTIFYICONDATAW_V1_SIZE;
    wide.hWnd = lpData->hWnd;
    wide.uID = lpData->uID;
    wide.uFlags = lpData->uFlags;
    wide.uCallbackMessage = lpData->uCallbackMessage;
    wide.hIcon = sent.hIcon;
    const std::wstring tip = win32::WideOfCp932(std::string(lpData->szTip, strnlen(lpData->szTip, sizeof lpData->szTip)));
    tip.copy(wide.szTip, std::min<std::size_t>(tip.size(), 63));
    const BOOL result = ::Shell_NotifyIconW(dwMessage, &wide);
    // Kept also when the area is missing: a restarted Explorer gets it again.
    if (result || dwMessage != NIM_MODIFY) Record(dwMessage, sent);
    if (observer) observer(dwMessage, *lpData);
    return result;
}

bool NotifyAreaAvailable() {
    if (notifyAreaOverride) return *notifyAreaOverride;
    // Windows always has one; after Explorer restarts, it announces the new
    // one with "TaskbarCreated".
    return true;
}

bool WaitForNotifyArea(unsigned) { return NotifyAreaAvailable(); }

void AttachNotifyIconMenu(HWND, UINT, TPopupMenu*) {
    // Clicks on the icon arrive as messages: the program opens its menu.
}

namespace testing {

void SetNotifyAreaOverride(std::optional<bool> available) { notifyAreaOverride = available; }

void SetMenuOnlyNotifyAreaOverride(std::optional<bool>) {}

void SetNotifyIconObserver(std::function<void(DWORD, const NOTIFYICONDATA&)> callback) {
    observer = std::move(callback);
}

int NotifyIconCount() { return static_cast<int>(Icons().size()); }

std::optional<std::string> NotifyIconTip(HWND hWnd, UINT uID) {
    IconEntry* icon = FindIcon(hWnd, uID);
    if (!icon) return std::nullopt;
    return win32::ToUtf8(icon->tip);
}

bool ActOnNotifyIcon(HWND hWnd, UINT uID, IconAction action) {
    IconEntry* icon = FindIcon(hWnd, uID);
    if (!icon) return false;
    // Trigger, Context, DoubleClick, MiddleClick, in IconAction's order.
    constexpr UINT mouseMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MBUTTONDOWN};
    const UINT mouse = mouseMessages[static_cast<int>(action)];
    // As the notification area reports it: the callback message.
    SendMessageW(hWnd, icon->callbackMessage, uID, static_cast<LPARAM>(mouse));
    return true;
}

bool NotifyIconHasAttachedMenu(HWND, UINT) { return false; }

HICON NotifyIconPicture(HWND hWnd, UINT uID) {
    IconEntry* icon = FindIcon(hWnd, uID);
    return icon ? icon->shown : nullptr;
}

}  // namespace testing
}  // namespace vcl
