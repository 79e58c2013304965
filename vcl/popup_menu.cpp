/*
 * Pairs each menu and item with a backend object and carries a choice to the item's OnClick. Add
 * links an item and its menu both ways, and whichever of the two is destroyed first undoes the
 * link, so neither is left pointing at the other. A choice enters through MenuItemChosen, which
 * only queues the click on the message loop.
 */
#include "vcl/popup_menu.h"

#include <algorithm>

#include "vcl/application.h"
#include "vcl/native/application.h"
#include "vcl/native/popup_menu.h"

namespace vcl {

void MenuItemImplDeleter::operator()(MenuItemImpl* impl) const {
    native::DestroyMenuItem(impl);
}

void PopupMenuImplDeleter::operator()(PopupMenuImpl* impl) const {
    native::DestroyPopupMenu(impl);
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), impl_(native::CreateMenuItem(this)) {}

TMenuItem::~TMenuItem() {
    if (menu_) menu_->Removed(this);
}

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    native::SetMenuItemCaption(*impl_, caption, IsLine());
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), impl_(native::CreatePopupMenu()) {}

TPopupMenu::~TPopupMenu() {
    for (TMenuItem* item : items_) item->menu_ = nullptr;
}

void TPopupMenu::Add(TMenuItem* item) {
    // An item sits in at most one menu: null, or an item already in this or another menu, is
    // ignored.
    if (!item || item->menu_) return;
    item->menu_ = this;
    items_.push_back(item);
    native::AddMenuItem(*impl_, item->Impl());
}

void TPopupMenu::Removed(TMenuItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

void TPopupMenu::Popup(int x, int y) {
    native::Popup(*impl_, x, y);
}

namespace events {
void MenuItemChosen(TMenuItem* item) {
    // The choice runs from the loop once the menu has closed, unless the
    // item has gone by then.
    native::PostToLoop([item, alive = std::weak_ptr<const int>(item->alive_)] {
        if (alive.expired()) return;
        Guarded(item, [item] { item->Click(); });
    });
}
}  // namespace events

}  // namespace vcl
