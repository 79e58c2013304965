#pragma once
// A form's layout as data, as the designer keeps it in a form resource: the
// form's properties, then each control and menu item with its designer
// name, its parent, bounds, tab order, text, hint and options. Fields and
// handlers are named by member pointer, so a misspelt one does not compile;
// each control's class is its field's type.

#include <string>
#include <vector>

#include "vcl/form.h"
#include "vcl/popup_menu.h"

namespace vcl {

enum TControlOption : unsigned {
    coDefault = 1,       // a button that Enter presses
    coChecked = 2,       // a radio button checked at start
    coDropDownList = 4,  // a list to choose from, no typing
};

// What every control takes from its layout entry.
struct TControlDesign {
    const char* Name;
    int Left, Top, Width, Height;
    int TabOrder;
    const char* Text;
    const char* Hint;  // shown as a tool tip; "" for none
    unsigned Options;
    TColor FontColor;  // clWindowText: the parent's font; else its font in this colour
};

struct TFormDesign {
    const char* Name;
    const char* Caption;
    int ClientWidth, ClientHeight;  // pixels at 96 dpi
    const char* FontName;
    int FontHeight;  // pixels
    unsigned BorderIcons;
    TFormBorderStyle BorderStyle;
    TPosition Position;
};

void ApplyFormDesign(TForm& form, const TFormDesign& design);
void ApplyControlDesign(TControl& control, TWinControl& parent, const TControlDesign& design);
// What the window system keeps of a control's state, once every control
// of the form stands in its place.
void ApplyControlState(TControl& control, const TControlDesign& design);
// Sets the click event of a button or a menu item.
void SetOnClick(TComponent& component, TNotifyEvent event);

template <class Field>
struct FieldOf;
template <class Form, class Type>
struct FieldOf<Type* Form::*> {
    using FormClass = Form;
    using ComponentClass = Type;
};

// Creates the component the field's type names, owned by the form, and
// stores it in the field.
template <auto Field>
TComponent* Create(typename FieldOf<decltype(Field)>::FormClass& form) {
    auto* component = new typename FieldOf<decltype(Field)>::ComponentClass(&form);
    form.*Field = component;
    return component;
}

// A parent named by its field.
template <auto Field>
TWinControl* Within(typename FieldOf<decltype(Field)>::FormClass& form) {
    return form.*Field;
}

template <class F>
using THandler = void (F::*)(TObject* Sender);

template <class F>
struct TControlLayout {
    TComponent* (*Field)(F& form);     // Create<&F::Edit1>
    TWinControl* (*Parent)(F& form);  // Within<&F::GroupBox1>; null for the form
    TControlDesign Design;
    THandler<F> OnClick;  // null for none
};

template <class F>
struct TMenuItemLayout {
    TComponent* (*Field)(F& form);
    const char* Name;
    const char* Caption;  // "-" for a separator line
    THandler<F> OnClick;
};

template <class F>
struct TFormLayout {
    TFormDesign Design;
    THandler<F> OnCreate, OnShow, OnDestroy;
    std::vector<TControlLayout<F>> Controls;  // in the order of creation
    TComponent* (*PopupMenu)(F& form);       // null for none
    const char* PopupMenuName;
    std::vector<TMenuItemLayout<F>> MenuItems;
};

struct TabChainHold {
    explicit TabChainHold(TWinControl& control) : held(control) { held.HoldTabChain(); }
    ~TabChainHold() { held.ReleaseTabChain(); }
    TabChainHold(const TabChainHold&) = delete;
    TabChainHold& operator=(const TabChainHold&) = delete;
    TWinControl& held;
};

// Builds the form from its layout, as the form's construction does from its
// resource; the form's constructor then runs DoCreate.
template <class F>
void BuildForm(F& form, const TFormLayout<F>& layout) {
    const auto bind = [&form](THandler<F> handler) -> TNotifyEvent {
        if (!handler) return {};
        return [&form, handler](TObject* sender) { (form.*handler)(sender); };
    };
    form.OnCreate = bind(layout.OnCreate);
    form.OnShow = bind(layout.OnShow);
    form.OnDestroy = bind(layout.OnDestroy);
    ApplyFormDesign(form, layout.Design);
    std::vector<TControl*> controls;
    {
        TabChainHold hold(form);
        for (const TControlLayout<F>& entry : layout.Controls) {
            auto& control = dynamic_cast<TControl&>(*entry.Field(form));
            TWinControl& parent = entry.Parent ? *entry.Parent(form) : form;
            ApplyControlDesign(control, parent, entry.Design);
            if (entry.OnClick) SetOnClick(control, bind(entry.OnClick));
            controls.push_back(&control);
        }
    }
    // Checked once the groups stand: a radio button checked unchecks the
    // rest of its group.
    for (std::size_t i = 0; i < controls.size(); ++i) ApplyControlState(*controls[i], layout.Controls[i].Design);
    if (!layout.PopupMenu) return;
    auto& menu = dynamic_cast<TPopupMenu&>(*layout.PopupMenu(form));
    menu.SetName(layout.PopupMenuName);
    for (const TMenuItemLayout<F>& entry : layout.MenuItems) {
        auto& item = dynamic_cast<TMenuItem&>(*entry.Field(form));
        item.SetName(entry.Name);
        item.SetCaption(entry.Caption);
        menu.Add(&item);
        if (entry.OnClick) SetOnClick(item, bind(entry.OnClick));
    }
}

}  // namespace vcl
