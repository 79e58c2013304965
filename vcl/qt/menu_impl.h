#pragma once
// The Qt side of popup menus: a QMenu and its QActions.

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace vcl {

class PopupMenuImpl {
public:
    PopupMenuImpl();
    ~PopupMenuImpl();
    QPointer<QMenu> menu;
};

class MenuItemImpl {
public:
    MenuItemImpl();
    ~MenuItemImpl();
    QPointer<QAction> action;
};

}  // namespace vcl
