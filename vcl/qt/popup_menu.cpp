/*
 * Backs popup menus and their items with QMenu and QAction objects. Items are made on their own
 * and then added to a menu; a triggered action is reported with the TMenuItem it was created for,
 * which must therefore outlive the action. The QPointers turn null when Qt deletes an object
 * first, so uses test them and the destructors can delete either way.
 */
#include <QPoint>

#include "vcl/native/popup_menu.h"
#include "vcl/qt/menu_impl.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

PopupMenuImpl::PopupMenuImpl() : menu(new QMenu) {}
PopupMenuImpl::~PopupMenuImpl() { delete menu.data(); }

MenuItemImpl::MenuItemImpl() : action(new QAction(nullptr)) {}
MenuItemImpl::~MenuItemImpl() { delete action.data(); }

namespace native {

MenuItemImpl* CreateMenuItem(TMenuItem* item) {
    auto* impl = new MenuItemImpl;
    QAction* action = impl->action;
    // From this menu or from one the notification area shows.
    QObject::connect(action, &QAction::triggered, action, [item] { events::MenuItemChosen(item); });
    return impl;
}

void DestroyMenuItem(MenuItemImpl* impl) {
    delete impl;
}

void SetMenuItemCaption(MenuItemImpl& item, const std::string& caption, bool line) {
    if (QAction* action = item.action) {
        // A separator gets no text, since some styles draw a separator's text as a heading.
        action->setSeparator(line);
        action->setText(line ? QString() : qt::ToQt(caption));
    }
}

PopupMenuImpl* CreatePopupMenu() {
    return new PopupMenuImpl;
}

void DestroyPopupMenu(PopupMenuImpl* impl) {
    delete impl;
}

void AddMenuItem(PopupMenuImpl& menu, MenuItemImpl& item) {
    if (menu.menu && item.action) menu.menu->addAction(item.action);
}

void Popup(PopupMenuImpl& menu, int x, int y) {
    if (menu.menu) menu.menu->exec(QPoint(x, y));
}

}  // namespace native
}  // namespace vcl
