#pragma once
// The backend's popup menus.

#include <string>

namespace vcl {

class MenuItemImpl;
class PopupMenuImpl;
class TMenuItem;

namespace native {
MenuItemImpl* CreateMenuItem(TMenuItem* item);
void DestroyMenuItem(MenuItemImpl* impl);
void SetMenuItemCaption(MenuItemImpl& item, const std::string& caption, bool line);
PopupMenuImpl* CreatePopupMenu();
void DestroyPopupMenu(PopupMenuImpl* impl);
void AddMenuItem(PopupMenuImpl& menu, MenuItemImpl& item);
void Popup(PopupMenuImpl& menu, int x, int y);  // returns once closed
}  // namespace native

namespace events {
// The user chose the item, in a menu that may still be closing.
void MenuItemChosen(TMenuItem* item);
}

}  // namespace vcl
