#pragma once
// The main window's layout, kept as data: what the window's construction
// builds its controls and menu from. Texts are code page 932.

#include <array>

namespace zarbel::shell {

enum class ControlKind { StaticText, ComboBox, Button, GroupBox, Edit, RadioButton };

enum ControlOption : unsigned {
    DefaultButton = 1,     // the Enter key presses it
    CheckedAtStart = 2,
    DropDownList = 4,      // a list to choose from, no typing
    OwnBlackFont = 8,      // the window's font, in black
};

struct ControlLayout {
    const char* name;
    ControlKind kind;
    const char* parent;  // "" for the window itself
    int left, top, width, height;
    int tabOrder;
    const char* text;
    const char* hint;    // shown as a tool tip; "" for none
    const char* onClick; // the handler's name; "" for none
    unsigned options;
};

struct MenuItemLayout {
    const char* name;
    const char* caption;  // "-" for a separator line
    const char* onClick;
};

struct FormLayout {
    const char* caption;
    int clientWidth, clientHeight;  // pixels at 96 dpi
    const char* fontName;
    int fontHeight;  // pixels
    std::array<ControlLayout, 17> controls;  // in the order of creation
    const char* popupMenuName;
    std::array<MenuItemLayout, 3> menuItems;
};

// The layout of TfrmCreatefromClipBoard.
const FormLayout& MainFormLayout();

}  // namespace zarbel::shell
