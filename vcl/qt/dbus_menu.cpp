/*
 * Presents a QMenu over the dbusmenu protocol to a desktop that draws the menu itself. setMenu
 * watches the menu, and an action added, changed or removed raises the revision and emits
 * LayoutUpdated, so that the host can ask for layout and properties again. Clicks come back
 * through Event or EventGroup and trigger the matching action. The menu is served as one flat
 * level, and ids are looked up afresh in the action list, so an id holds only until that list
 * changes.
 */
#include "vcl/qt/dbus_menu.h"

#include <QAction>
#include <QDBusMetaType>
#include <QEvent>
#include <QMenu>

namespace vcl::qt {

namespace {

// Qt's access key "&X" is dbusmenu's "_X"; a plain "_" is doubled.
QString LabelOf(const QString& text) {
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // "&Open_file" becomes "_Open__file" and "A && B" becomes "A & B"; a lone & at the end is
        // kept as it is.
        if (c == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            label += text.at(i) == QLatin1Char('&') ? QStringLiteral("&") : QStringLiteral("_") + text.at(i);
        } else if (c == QLatin1Char('_')) {
            label += QStringLiteral("__");
        } else {
            label += c;
        }
    }
    return label;
}

void RegisterTypes() {
    // The static's initialiser runs once, however many menus are made; Qt can carry these types
    // over D-Bus only after they are registered.
    static const bool registered = [] {
        qDBusRegisterMetaType<DbusMenuLayout>();
        qDBusRegisterMetaType<DbusMenuItem>();
        qDBusRegisterMetaType<DbusMenuItems>();
        qDBusRegisterMetaType<DbusMenuEvent>();
        qDBusRegisterMetaType<DbusMenuEvents>();
        return true;
    }();
    (void)registered;
}

}  // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const DbusMenuLayout& layout) {
    argument.beginStructure();
    argument << layout.id << layout.properties;
    // A D-Bus signature cannot contain itself, so each child travels inside a variant; the element
    // type is stated up front so that an empty list has one too.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DbusMenuLayout& child : layout.children) argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DbusMenuLayout& layout) {
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    layout.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        layout.children.append(qdbus_cast<DbusMenuLayout>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DbusMenuItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DbusMenuItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DbusMenuEvent& event) {
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DbusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

DbusMenu::DbusMenu() { RegisterTypes(); }

DbusMenu::~DbusMenu() = default;

void DbusMenu::setMenu(QMenu* menu) {
    if (menu_) menu_->removeEventFilter(this);
    menu_ = menu;
    if (menu_) menu_->installEventFilter(this);
    // Parent 0 marks the whole menu as out of date, also when null took the menu away.
    emit LayoutUpdated(++revision_, 0);
}

bool DbusMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        // Ids are places, so an action put in before item 3 makes that one item 4: the whole
        // layout is announced, not one item.
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved: emit LayoutUpdated(++revision_, 0); break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

// Item ids are the actions' places in the menu, from 1; 0 is the root.
QAction* DbusMenu::actionOf(int id) const {
    if (!menu_ || id < 1) return nullptr;
    const QList<QAction*> actions = menu_->actions();
    return id <= actions.size() ? actions.at(id - 1) : nullptr;
}

QVariantMap DbusMenu::propertiesOf(int id) const {
    QVariantMap properties;
    if (id == 0) {
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        return properties;
    }
    const QAction* action = actionOf(id);
    if (!action) return properties;
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), LabelOf(action->text()));
        // The protocol takes a missing "enabled" or "visible" as true, so only false is sent.
        if (!action->isEnabled()) properties.insert(QStringLiteral("enabled"), false);
    }
    if (!action->isVisible()) properties.insert(QStringLiteral("visible"), false);
    return properties;
}

uint DbusMenu::GetLayout(int parentId, int recursionDepth, const QStringList&, DbusMenuLayout& layout) {
    layout = DbusMenuLayout{parentId, propertiesOf(parentId), {}};
    // Depth 0 asks for the item alone; -1 (no limit) and 1 give the same here, as there is one
    // level. Three actions yield children 1, 2 and 3.
    if (parentId == 0 && recursionDepth != 0 && menu_) {
        const int count = static_cast<int>(menu_->actions().size());
        for (int id = 1; id <= count; ++id) layout.children.append(DbusMenuLayout{id, propertiesOf(id), {}});
    }
    return revision_;
}

QList<DbusMenuItem> DbusMenu::GetGroupProperties(const QList<int>& ids, const QStringList&) {
    QList<int> wanted = ids;
    // No ids means all of them, the root included: three actions give 0 to 3. Unknown ids are left
    // out of the answer.
    if (wanted.isEmpty() && menu_)
        for (int id = 0; id <= menu_->actions().size(); ++id) wanted.append(id);
    DbusMenuItems items;
    for (int id : wanted)
        if (id == 0 || actionOf(id)) items.append(DbusMenuItem{id, propertiesOf(id)});
    return items;
}

QDBusVariant DbusMenu::GetProperty(int id, const QString& name) {
    return QDBusVariant(propertiesOf(id).value(name));
}

// Tells whether the id exists, not whether anything ran: a disabled item, a separator or an event
// other than a click still gives true.
bool DbusMenu::clicked(int id, const QString& eventId) {
    QAction* action = actionOf(id);
    if (!action) return false;
    // As a click in the menu: the item's choice runs from the loop.
    if (eventId == QLatin1String("clicked") && action->isEnabled() && !action->isSeparator()) action->trigger();
    return true;
}

void DbusMenu::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    clicked(id, eventId);
}

QList<int> DbusMenu::EventGroup(const QList<DbusMenuEvent>& events) {
    // With three actions, events for 0, 2 and 9 return just 9: the root is known, though it has no
    // action to run.
    QList<int> unknown;
    for (const DbusMenuEvent& event : events)
        if (event.id != 0 && !clicked(event.id, event.eventId)) unknown.append(event.id);
    return unknown;
}

// No refresh is asked for before opening, since changes are announced through LayoutUpdated as
// they happen.
bool DbusMenu::AboutToShow(int) { return false; }

QList<int> DbusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    idErrors.clear();
    for (int id : ids)
        if (id != 0 && !actionOf(id)) idErrors.append(id);
    return {};
}

}  // namespace vcl::qt
