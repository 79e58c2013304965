#include "vcl/notify_icon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QPointer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QThread>
#include <cstring>
#include <memory>
#include <vector>

#include "vcl/application.h"
#include "vcl/control.h"
#include "vcl/messages.h"
#include "vcl/popup_menu.h"
#include "vcl/port.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/icons.h"
#include "vcl/qt/menu_impl.h"
#include "vcl/qt/qt_text.h"
#include "vcl/testing.h"

namespace vcl {

namespace {

struct IconEntry {
    HWND window = 0;
    UINT id = 0;
    UINT callbackMessage = 0;
    bool sendsMessages = false;
    bool menuAttached = false;
    std::unique_ptr<QSystemTrayIcon> tray;
};

std::vector<std::unique_ptr<IconEntry>>& Icons() {
    static std::vector<std::unique_ptr<IconEntry>> icons;
    return icons;
}

std::optional<bool> notifyAreaOverride;
std::optional<bool> menuOnlyOverride;
std::function<void(DWORD, const NOTIFYICONDATA&)> observer;

IconEntry* FindIcon(HWND window, UINT id) {
    for (auto& icon : Icons())
        if (icon->window == window && icon->id == id) return icon.get();
    return nullptr;
}

QString TipOf(const NOTIFYICONDATA& data) {
    // At most 63 bytes before the zero byte.
    const std::size_t length = strnlen(data.szTip, sizeof data.szTip - 1);
    return qt::ToQt(std::string(data.szTip, length));
}

UINT MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger: return WM_LBUTTONDOWN;
        case QSystemTrayIcon::Context: return WM_RBUTTONDOWN;
        case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
        case QSystemTrayIcon::MiddleClick: return WM_MBUTTONDOWN;
        default: return 0;
    }
}

void Activated(HWND window, UINT id, QSystemTrayIcon::ActivationReason reason) {
    IconEntry* icon = FindIcon(window, id);
    if (!icon || !icon->sendsMessages) return;
    // The host opens the attached menu itself; a second one would follow.
    if (reason == QSystemTrayIcon::Context && icon->menuAttached) return;
    const UINT mouseMessage = MouseMessageOf(reason);
    TWinControl* target = qt::WindowOfHandle(window);
    if (!mouseMessage || !target) return;
    const UINT message = icon->callbackMessage;
    Guarded(target, [target, message, id, mouseMessage] {
        target->Perform(message, id, static_cast<LPARAM>(mouseMessage));
    });
}

void Apply(IconEntry& icon, const NOTIFYICONDATA& data) {
    if (data.uFlags & NIF_MESSAGE) {
        icon.sendsMessages = true;
        icon.callbackMessage = data.uCallbackMessage;
    }
    if (data.uFlags & NIF_ICON) icon.tray->setIcon(qt::IconOfHandle(data.hIcon));
    if (data.uFlags & NIF_TIP) icon.tray->setToolTip(TipOf(data));
}

BOOL Carry(DWORD message, NOTIFYICONDATA& data) {
    if (data.cbSize < sizeof(NOTIFYICONDATA)) return FALSE;
    IconEntry* existing = FindIcon(data.hWnd, data.uID);
    switch (message) {
        case NIM_ADD: {
            if (existing || !qt::WindowOfHandle(data.hWnd)) return FALSE;
            auto icon = std::make_unique<IconEntry>();
            icon->window = data.hWnd;
            icon->id = data.uID;
            icon->tray = std::make_unique<QSystemTrayIcon>();
            Apply(*icon, data);
            const HWND window = data.hWnd;
            const UINT id = data.uID;
            QObject::connect(icon->tray.get(), &QSystemTrayIcon::activated, icon->tray.get(),
                             [window, id](QSystemTrayIcon::ActivationReason reason) { Activated(window, id, reason); });
            // Without a notification area yet, Qt shows the icon once one
            // appears.
            icon->tray->setVisible(true);
            Icons().push_back(std::move(icon));
            return TRUE;
        }
        case NIM_MODIFY:
            if (!existing) return FALSE;
            Apply(*existing, data);
            return TRUE;
        case NIM_DELETE: {
            if (!existing) return FALSE;
            auto& icons = Icons();
            for (auto it = icons.begin(); it != icons.end(); ++it)
                if (it->get() == existing) {
                    existing->tray->hide();
                    icons.erase(it);
                    break;
                }
            return TRUE;
        }
        default: return FALSE;
    }
}

// A StatusNotifierItem host, which Qt's icon talks to over D-Bus when one
// is registered, as Qt itself decides.
bool MenuOnlyNotifyArea() {
    if (menuOnlyOverride) return *menuOnlyOverride;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (!bus.interface()->isServiceRegistered(watcher)) return false;
    QDBusInterface watcherInterface(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    return watcherInterface.property("IsStatusNotifierHostRegistered").toBool();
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
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool WaitForNotifyArea(unsigned milliseconds) {
    if (notifyAreaOverride) return *notifyAreaOverride;
    QElapsedTimer waited;
    waited.start();
    while (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (waited.elapsed() >= milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

void AttachNotifyIconMenu(HWND hWnd, UINT uID, TPopupMenu* menu) {
    IconEntry* icon = FindIcon(hWnd, uID);
    if (!icon || !menu || !MenuOnlyNotifyArea()) return;
    icon->tray->setContextMenu(menu->Impl().menu);
    icon->menuAttached = true;
}

namespace qt {
void ReleaseNotifyIcons() {
    Icons().clear();
}
}  // namespace qt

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
    return qt::FromQt(icon->tray->toolTip());
}

bool ActOnNotifyIcon(HWND hWnd, UINT uID, IconAction action) {
    IconEntry* icon = FindIcon(hWnd, uID);
    if (!icon) return false;
    QSystemTrayIcon::ActivationReason reason = QSystemTrayIcon::Trigger;
    switch (action) {
        case IconAction::Trigger: reason = QSystemTrayIcon::Trigger; break;
        case IconAction::Context: reason = QSystemTrayIcon::Context; break;
        case IconAction::DoubleClick: reason = QSystemTrayIcon::DoubleClick; break;
        case IconAction::MiddleClick: reason = QSystemTrayIcon::MiddleClick; break;
    }
    // As the window system reports it: through the icon's own signal.
    emit icon->tray->activated(reason);
    return true;
}

bool NotifyIconHasAttachedMenu(HWND hWnd, UINT uID) {
    IconEntry* icon = FindIcon(hWnd, uID);
    return icon && icon->menuAttached && icon->tray->contextMenu();
}

}  // namespace testing
}  // namespace vcl
