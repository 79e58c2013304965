/*
 * Fills, reads and rebuilds the system's COMBOBOX window through messages, converting item texts
 * between the class library's code page 932 and the window's Unicode. Adding or choosing an item
 * makes the window if there is none yet; reading or clearing without one answers as an empty list
 * would. SetEditable swaps the window for one of the other kind and uses the functions above it to
 * carry the contents over.
 */
#include <vector>

#include "vcl/native/combo_box.h"
#include "vcl/native/control.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

int AddItem(ControlImpl& combo, const std::string& text) {
    if (!win32::WindowOf(combo)) return -1;
    // CB_ADDSTRING keeps the selection as it was.
    const std::wstring wide = win32::WideOfCp932(text);
    const LRESULT index = SendMessageW(combo.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    // The index counts from 0; CB_ERR (-1) and CB_ERRSPACE (-2) both come back as -1.
    return index < 0 ? -1 : static_cast<int>(index);
}

void ClearItems(ControlImpl& combo) {
    if (combo.hwnd) SendMessageW(combo.hwnd, CB_RESETCONTENT, 0, 0);
}

int ItemCount(const ControlImpl& combo) {
    return combo.hwnd ? static_cast<int>(SendMessageW(combo.hwnd, CB_GETCOUNT, 0, 0)) : 0;
}

std::string ItemText(const ControlImpl& combo, int index) {
    if (!combo.hwnd) return {};
    const LRESULT length = SendMessageW(combo.hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    // The length leaves out the closing zero that CB_GETLBTEXT writes, so the buffer has one
    // character more, cut off again below.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo.hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return win32::Cp932OfWide(text);
}

int ItemIndex(const ControlImpl& combo) {
    return combo.hwnd ? static_cast<int>(SendMessageW(combo.hwnd, CB_GETCURSEL, 0, 0)) : -1;
}

void SetItemIndex(ControlImpl& combo, int index) {
    if (!combo.hwnd && index < 0) return;  // a list is made without a choice
    if (win32::WindowOf(combo)) SendMessageW(combo.hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void SetEditable(ControlImpl& combo, bool editable) {
    combo.editableList = editable;
    if (!combo.hwnd) return;  // made of this kind
    const LONG_PTR style = GetWindowLongPtrW(combo.hwnd, GWL_STYLE);
    // The low two bits hold the kind: 2 is CBS_DROPDOWN, 3 is CBS_DROPDOWNLIST.
    if (((style & 3) == CBS_DROPDOWN) == editable) return;
    // The box's kind is fixed at its making: a new window takes the old
    // one's place, items, selection, font and neighbours.
    std::vector<std::string> items;
    for (int i = 0; i < ItemCount(combo); ++i) items.push_back(ItemText(combo, i));
    const int selected = ItemIndex(combo);
    const std::string text = Text(combo);
    RECT rect;
    GetWindowRect(combo.hwnd, &rect);
    HWND parent = GetParent(combo.hwnd);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    const LONG_PTR newStyle = (style & ~static_cast<LONG_PTR>(3)) | (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
    HWND old = combo.hwnd;
    HWND created = CreateWindowExW(static_cast<DWORD>(GetWindowLongPtrW(old, GWL_EXSTYLE)), L"COMBOBOX", L"",
                                   static_cast<DWORD>(newStyle), rect.left, rect.top, rect.right - rect.left,
                                   rect.bottom - rect.top, parent, GetMenu(old), GetModuleHandleW(nullptr), nullptr);
    if (!created) return;
    // Put behind the old window while that still stands, so the order ApplyTabChain set is kept.
    SetWindowPos(created, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The old window is cut off from the control and gets its own procedure back, so that its last
    // messages reach the system's code and raise no events.
    SetWindowLongPtrW(old, GWLP_USERDATA, 0);
    SetWindowLongPtrW(old, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(combo.systemProc));
    DestroyWindow(old);
    combo.hwnd = created;
    // Forgotten, or FitComboHeight would take the new window for one already fitted.
    combo.listPlace = RECT{};
    combo.listFitHeight = 0;
    SetWindowLongPtrW(created, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&combo));
    combo.systemProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(created, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(win32::ControlProcedure())));
    if (combo.font) SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(combo.font), TRUE);
    win32::FitComboHeight(combo);
    for (const std::string& item : items) AddItem(combo, item);
    SetItemIndex(combo, selected);
    // A selection brings its own text back; typed text without one is put back only if the new box
    // can hold it.
    if (editable && selected < 0) SetText(combo, text);
}

}  // namespace vcl::native
