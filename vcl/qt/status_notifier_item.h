#pragma once
// The icon as a D-Bus StatusNotifierItem of its own, registered with the
// session's StatusNotifierWatcher whenever one is there: at once, when one
// starts later, and again when it restarts. Qt's own D-Bus icon decides
// once at start whether a host exists and never looks again.

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QDBusServiceWatcher;
class QMenu;

namespace vcl::qt {

class DbusMenu;

// One picture of the icon: ARGB32 in network byte order.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip);

// Whether the session has a StatusNotifierWatcher with a host registered.
bool StatusNotifierHostPresent();

class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ empty)
    Q_PROPERTY(QString IconName READ empty)
    Q_PROPERTY(vcl::qt::SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ empty)
    Q_PROPERTY(vcl::qt::SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ empty)
    Q_PROPERTY(vcl::qt::SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ empty)
    Q_PROPERTY(vcl::qt::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    // clicked gets the mouse message each host request stands for.
    explicit StatusNotifierItem(std::function<void(unsigned mouseMessage)> clicked);
    ~StatusNotifierItem() override;

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& tip);
    void setMenu(QMenu* menu);
    // Whether a host shows the item now.
    bool shownByHost() const { return watcherPresent_ && hostPresent_; }
    // Runs whenever shownByHost changes.
    void onShownChanged(std::function<void()> changed) { shownChanged_ = std::move(changed); }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const { return tip_; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString empty() const { return {}; }
    SniPixmaps iconPixmap() const { return pixmaps_; }
    SniPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const;
    // Clicks are the program's: a left click activates, a right one opens
    // the menu.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);
    // Hosts on Wayland hand over the right to raise a window before they
    // activate the item.
    void ProvideXdgActivationToken(const QString& token);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private Q_SLOTS:
    void hostRegistered();
    void hostUnregistered();

private:
    void click(unsigned mouseMessage);
    void watcherAppeared();
    void watcherGone();
    void setPresent(bool watcher, bool host);

    std::function<void(unsigned)> clicked_;
    std::function<void()> shownChanged_;
    QDBusConnection connection_;
    QString service_;
    QDBusServiceWatcher* watcher_ = nullptr;
    std::unique_ptr<DbusMenu> menu_;
    SniPixmaps pixmaps_;
    QString tip_;
    bool watcherPresent_ = false;
    bool hostPresent_ = false;
};

}  // namespace vcl::qt

Q_DECLARE_METATYPE(vcl::qt::SniPixmap)
Q_DECLARE_METATYPE(vcl::qt::SniToolTip)
