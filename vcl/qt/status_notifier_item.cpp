/*
 * Publishes a tray icon on the session bus and tracks whether a host shows it. The constructor
 * exports the item and its menu, claims a service name and then listens for the watcher and its
 * hosts; each of these events ends in setPresent, which reports a change of shownByHost. The
 * setters for picture and tip store the new value before they signal, because hosts answer the
 * signal by reading the properties. Requests from the host arrive as slots and leave through
 * clicked_ as mouse messages, later, from the event loop.
 */
#include "vcl/qt/status_notifier_item.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QtEndian>

#include "vcl/messages.h"
#include "vcl/qt/dbus_menu.h"

namespace vcl::qt {

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");
const QString MenuPath = QStringLiteral("/MenuBar");
constexpr int CallTimeout = 2000;  // milliseconds; a watcher that hangs does not hold the program

void RegisterTypes() {
    // QtDBus can send the item's own structures only after their types are registered, so this has
    // to run before the objects are exported.
    static const bool registered = [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<SniPixmaps>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    (void)registered;
}

bool HostRegisteredAt(const QDBusConnection& bus) {
    // Asking the bus for the name first avoids a call to an absent watcher, which could make the
    // bus try to start one.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(WatcherService)) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(WatcherService, WatcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks the caller for up to CallTimeout; an error or a timeout counts as no host.
    const QDBusMessage reply = bus.call(get, QDBus::Block, CallTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    // Properties.Get wraps its value in a D-Bus variant, hence the two steps to reach the bool.
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

// Every size the icon has, as hosts take them.
SniPixmaps PixmapsOf(const QIcon& icon) {
    SniPixmaps pixmaps;
    QList<QSize> sizes = icon.availableSizes();
    // Some icons, scalable ones for example, name no sizes; these usual ones are then drawn.
    if (sizes.isEmpty()) sizes = {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 48)};
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) continue;
        // The size is taken from the image, since an icon may give a smaller pixmap than asked
        // for.
        SniPixmap pixmap{image.width(), image.height(), {}};
        // Four bytes a pixel: 22 by 22 takes 1936.
        pixmap.bytes.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            // A pixel is one native 32-bit number with alpha on top; in big-endian order
            // 0xFF112233 goes out as the bytes FF 11 22 33 on every machine.
            for (int x = 0; x < image.width(); ++x) *out++ = qToBigEndian(line[x]);
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

}  // namespace

// The order of the fields makes the D-Bus signature (iiay), which hosts expect; the reading
// operator has to keep the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

// Gives the signature (sa(iiay)ss); again both directions must agree.
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip) {
    argument.beginStructure();
    argument << tip.iconName << tip.pixmaps << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip) {
    argument.beginStructure();
    argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

bool StatusNotifierHostPresent() {
    return HostRegisteredAt(QDBusConnection::sessionBus());
}

StatusNotifierItem::StatusNotifierItem(std::function<void(unsigned)> clicked)
    : clicked_(std::move(clicked)),
      connection_([] {
          // A connection of its own: each item has the object paths the
          // protocol names.
          static int count = 0;
          // connectToBus returns the existing connection when a name is used twice, so the count
          // keeps the names apart. Its number also ends the service name: the second item's
          // connection ends in "-2", and so does its service.
          ++count;
          return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                               QStringLiteral("zarbel-status-notifier-%1").arg(count));
      }()),
      service_(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(connection_.name().section(QLatin1Char('-'), -1))) {
    RegisterTypes();
    // Without a bus, menu_ and watcher_ stay null and the item never counts as shown.
    if (!connection_.isConnected()) return;
    menu_ = std::make_unique<DbusMenu>();
    connection_.registerObject(ItemPath, this,
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                   QDBusConnection::ExportAllProperties);
    connection_.registerObject(MenuPath, menu_.get(),
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                   QDBusConnection::ExportAllProperties);
    // The name is claimed after both objects are in place, so whoever finds the name finds them
    // too.
    connection_.registerService(service_);
    watcher_ = new QDBusServiceWatcher(WatcherService, connection_,
                                       QDBusServiceWatcher::WatchForRegistration |
                                           QDBusServiceWatcher::WatchForUnregistration,
                                       this);
    QObject::connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { watcherAppeared(); });
    QObject::connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { watcherGone(); });
    // Hosts come and go while the watcher stays.
    connection_.connect(WatcherService, WatcherPath, WatcherService, QStringLiteral("StatusNotifierHostRegistered"),
                        this, SLOT(hostRegistered()));
    connection_.connect(WatcherService, WatcherPath, WatcherService,
                        QStringLiteral("StatusNotifierHostUnregistered"), this, SLOT(hostUnregistered()));
    // The watcher object reports only changes, so one that already runs is handled here. Checking
    // after subscribing leaves no gap in which a start could be missed.
    if (connection_.interface()->isServiceRegistered(WatcherService)) watcherAppeared();
}

StatusNotifierItem::~StatusNotifierItem() {
    if (connection_.isConnected()) {
        connection_.unregisterService(service_);
        connection_.unregisterObject(ItemPath);
        connection_.unregisterObject(MenuPath);
    }
    // Qt closes a connection when its last copy is gone, so the member gives up its copy; the name
    // has to be read before that.
    const QString name = connection_.name();
    connection_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
}

void StatusNotifierItem::watcherAppeared() {
    QDBusMessage call = QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << service_;
    // The reply is not waited for; the watcher counts as present from here on.
    connection_.asyncCall(call, CallTimeout);
    setPresent(true, HostRegisteredAt(connection_));
}

void StatusNotifierItem::watcherGone() { setPresent(false, false); }

// A new host settles the question without asking; the watcher's state stays as it was.
void StatusNotifierItem::hostRegistered() { setPresent(watcherPresent_, true); }

// One host leaving does not mean none is left, so the watcher is asked again.
void StatusNotifierItem::hostUnregistered() { setPresent(watcherPresent_, HostRegisteredAt(connection_)); }

void StatusNotifierItem::setPresent(bool watcher, bool host) {
    const bool before = shownByHost();
    watcherPresent_ = watcher;
    hostPresent_ = host;
    // Called after both flags are stored, so the callback sees the new state. A watcher that
    // appears without a host changes nothing and is not reported.
    if (before != shownByHost() && shownChanged_) shownChanged_();
}

void StatusNotifierItem::setIcon(const QIcon& icon) {
    pixmaps_ = PixmapsOf(icon);
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& tip) {
    tip_ = tip;
    // The tip serves as title and as tooltip, so both are announced.
    emit NewTitle();
    emit NewToolTip();
}

void StatusNotifierItem::setMenu(QMenu* menu) {
    // The menu is null when the bus could not be reached.
    if (menu_) menu_->setMenu(menu);
}

QString StatusNotifierItem::id() const {
    return QCoreApplication::applicationName();
}

SniToolTip StatusNotifierItem::toolTip() const {
    // The tip goes into the title field; the text below it stays empty.
    return SniToolTip{QString(), {}, tip_, QString()};
}

QDBusObjectPath StatusNotifierItem::menu() const {
    return QDBusObjectPath(MenuPath);
}

// The host's call is answered first: the program's handling, a menu that
// stays open among it, runs from the loop after.
void StatusNotifierItem::click(unsigned mouseMessage) {
    // With this as the context, a click still waiting is discarded when the item is destroyed.
    QMetaObject::invokeMethod(
        this, [this, mouseMessage] { clicked_(mouseMessage); }, Qt::QueuedConnection);
}

// The host's coordinates are not passed on; each request becomes the press of one button: left
// here, middle and right below.
void StatusNotifierItem::Activate(int, int) { click(WM_LBUTTONDOWN); }

void StatusNotifierItem::SecondaryActivate(int, int) { click(WM_MBUTTONDOWN); }

void StatusNotifierItem::ContextMenu(int, int) { click(WM_RBUTTONDOWN); }

void StatusNotifierItem::Scroll(int, const QString&) {}

void StatusNotifierItem::ProvideXdgActivationToken(const QString& token) {
    // Qt's Wayland windows take it from the environment when activated;
    // elsewhere it would only pass on to programs started later.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}

}  // namespace vcl::qt
