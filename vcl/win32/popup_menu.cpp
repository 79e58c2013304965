#include "vcl/native/popup_menu.h"
#include "vcl/win32/control_impl.h"
#include "vcl/win32/menu_impl.h"

namespace vcl {

namespace {
UINT nextCommand = 1;
}  // namespace

MenuItemImpl::MenuItemImpl(TMenuItem* owner) : item(owner), id(nextCommand++) {}

namespace native {

MenuItemImpl* CreateMenuItem(TMenuItem* item) {
    return new MenuItemImpl(item);
}

void DestroyMenuItem(MenuItemImpl* impl) {
    delete impl;
}

void SetMenuItemCaption(MenuItemImpl& item, const std::string& caption, bool line) {
    item.caption = caption;
    item.line = line;
}

PopupMenuImpl* CreatePopupMenu() {
    return new PopupMenuImpl;
}

void DestroyPopupMenu(PopupMenuImpl* impl) {
    delete impl;
}

void AddMenuItem(PopupMenuImpl& menu, MenuItemImpl& item) {
    menu.items.push_back(&item);
}

void Popup(PopupMenuImpl& menu, int x, int y) {
    HMENU popup = ::CreatePopupMenu();
    for (const MenuItemImpl* item : menu.items)
        AppendMenuW(popup, item->line ? MF_SEPARATOR : MF_STRING, item->id,
                    item->line ? nullptr : win32::WideOfCp932(item->caption).c_str());
    // The window the menu reports to: the application's, which the program
    // has brought to the front.
    HWND owner = win32::ApplicationHandle() ? win32::ApplicationHandle() : win32::ParkingWindow();
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr));
    // Without it, a menu opened from the notification area may not close
    // when the user clicks elsewhere, nor open at the next click.
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(popup);
    for (const MenuItemImpl* item : menu.items)
        if (chosen && item->id == chosen) {
            events::MenuItemChosen(item->item);
            break;
        }
}

}  // namespace native
}  // namespace vcl
