#include "vcl/popup_menu.h"

#include <QPoint>
#include <algorithm>

#include "vcl/application.h"
#include "vcl/qt/menu_impl.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

PopupMenuImpl::PopupMenuImpl() : menu(new QMenu) {}
PopupMenuImpl::~PopupMenuImpl() { delete menu.data(); }

MenuItemImpl::MenuItemImpl() : action(new QAction(nullptr)) {}
MenuItemImpl::~MenuItemImpl() { delete action.data(); }

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), impl_(std::make_unique<MenuItemImpl>()) {
    QAction* action = impl_->action;
    // The click runs from the message loop once the menu has closed; the
    // action as context drops it should the item go first.
    QObject::connect(action, &QAction::triggered, action, [this, action] {
        QMetaObject::invokeMethod(
            action, [this] { Guarded(this, [this] { Click(); }); }, Qt::QueuedConnection);
    });
}

TMenuItem::~TMenuItem() {
    if (menu_) menu_->Removed(this);
}

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (QAction* action = impl_->action) {
        action->setSeparator(IsLine());
        action->setText(IsLine() ? QString() : qt::ToQt(caption));
    }
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), impl_(std::make_unique<PopupMenuImpl>()) {}

TPopupMenu::~TPopupMenu() {
    for (TMenuItem* item : items_) item->menu_ = nullptr;
}

void TPopupMenu::Add(TMenuItem* item) {
    if (!item || item->menu_) return;
    item->menu_ = this;
    items_.push_back(item);
    if (impl_->menu && item->Impl().action) impl_->menu->addAction(item->Impl().action);
}

void TPopupMenu::Removed(TMenuItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

void TPopupMenu::Popup(int x, int y) {
    if (impl_->menu) impl_->menu->exec(QPoint(x, y));
}

}  // namespace vcl
