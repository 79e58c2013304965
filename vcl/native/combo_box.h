#pragma once
// The backend's drop-down lists.

#include <string>

namespace vcl {
class ControlImpl;
}

namespace vcl::native {
// Adding an item never changes the selection.
int AddItem(ControlImpl& combo, const std::string& text);
void ClearItems(ControlImpl& combo);
int ItemCount(const ControlImpl& combo);
std::string ItemText(const ControlImpl& combo, int index);
int ItemIndex(const ControlImpl& combo);
void SetItemIndex(ControlImpl& combo, int index);  // -1: none
void SetEditable(ControlImpl& combo, bool editable);
}  // namespace vcl::native
