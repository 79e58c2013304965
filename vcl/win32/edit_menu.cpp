/*
 * Takes the popup out of a menu resource of user32 if its first item is EM_UNDO, and otherwise
 * builds one with English labels; either way the popup returned belongs to no other menu.
 */
#include "vcl/win32/edit_menu.h"

namespace vcl::win32 {

HMENU StandardEditMenu() {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    const wchar_t* const names[] = {L"EDITMENU", MAKEINTRESOURCEW(1)};
    for (const wchar_t* name : names) {
        HMENU menu = user ? LoadMenuW(user, name) : nullptr;
        if (!menu) continue;
        HMENU popup = GetSubMenu(menu, 0);
        if (popup && GetMenuItemID(popup, 0) == EM_UNDO) {
            // DestroyMenu destroys submenus too, so the popup is detached first; without this the
            // caller would get a dead handle.
            RemoveMenu(menu, 0, MF_BYPOSITION);
            DestroyMenu(menu);
            return popup;
        }
        DestroyMenu(menu);
    }
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, EM_UNDO, L"&Undo");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING, WM_CUT, L"Cu&t");
    AppendMenuW(popup, MF_STRING, WM_COPY, L"&Copy");
    AppendMenuW(popup, MF_STRING, WM_PASTE, L"&Paste");
    AppendMenuW(popup, MF_STRING, WM_CLEAR, L"&Delete");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING, EM_SETSEL, L"Select &All");
    return popup;
}

}  // namespace vcl::win32
