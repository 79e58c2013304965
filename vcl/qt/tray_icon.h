#pragma once
// The one tray icon the Qt backend shows, whichever way the desktop takes
// it: as a StatusNotifierItem of its own while a host is there, else as
// Qt's icon, which docks in an XEmbed tray whenever one appears.

#include <QIcon>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace vcl::qt {

class StatusNotifierItem;

class TrayIcon {
public:
    // clicked gets the mouse message of each click (WM_LBUTTONDOWN, ...).
    explicit TrayIcon(std::function<void(unsigned mouseMessage)> clicked);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void SetIcon(const QIcon& icon);
    void SetToolTip(const QString& tip);
    // Exported to hosts that show only the item's own menu; an XEmbed
    // tray passes every click to the program instead.
    void SetMenu(QMenu* menu);
    void Show();
    void Hide();

private:
    void Place();

    std::function<void(unsigned)> clicked_;
    std::unique_ptr<StatusNotifierItem> item_;
    std::unique_ptr<QSystemTrayIcon> xembed_;
    QIcon icon_;
    QString tip_;
    bool shown_ = false;
};

}  // namespace vcl::qt
