#pragma once
// The Win32 side of popup menus: the items' captions, made into a system
// menu each time the menu opens.

#include <string>
#include <vector>

#include "vcl/win_types.h"

namespace vcl {

class TMenuItem;

class MenuItemImpl {
public:
    explicit MenuItemImpl(TMenuItem* owner);
    TMenuItem* item;
    UINT id;
    std::string caption;
    bool line = false;
};

class PopupMenuImpl {
public:
    std::vector<MenuItemImpl*> items;
};

}  // namespace vcl
