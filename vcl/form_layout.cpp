/*
 * Applies layout records to a form and its components. BuildForm calls these in a fixed order: the
 * form's design first, then each control's design and click event in order of creation, and the
 * checked states once all controls stand.
 */
#include "vcl/form_layout.h"

#include <stdexcept>

#include "vcl/button.h"
#include "vcl/combo_box.h"
#include "vcl/radio_button.h"

namespace vcl {

void ApplyFormDesign(TForm& form, const TFormDesign& design) {
    form.SetName(design.Name);
    form.SetCaption(design.Caption);
    form.SetBorderIcons(design.BorderIcons);
    form.SetClientSize(design.ClientWidth, design.ClientHeight);
    form.SetBorderStyle(design.BorderStyle);
    form.SetPosition(design.Position);
    TFont font;
    font.Name = design.FontName;
    // The layout gives a positive pixel height, while TFont marks character height by a negative
    // one: 12 becomes -12.
    font.Height = -design.FontHeight;
    form.SetFont(font);
}

void ApplyControlDesign(TControl& control, TWinControl& parent, const TControlDesign& design) {
    control.SetName(design.Name);
    // A list's kind first: a system that fixes it at the window's making
    // then makes the window of that kind at once.
    if (auto* list = dynamic_cast<TComboBox*>(&control))
        if (design.Options & coDropDownList) list->SetStyle(TComboBoxStyle::csDropDownList);
    control.SetBounds(design.Left, design.Top, design.Width, design.Height);
    control.SetParent(&parent);
    if (auto* winControl = dynamic_cast<TWinControl*>(&control)) winControl->SetTabOrder(design.TabOrder);
    control.SetCaption(design.Text);
    if (*design.Hint) {
        control.SetHint(design.Hint);
        control.SetShowHint(true);
    }
    if (design.FontColor != clWindowText) {
        // Needs the parent set above: Font() then yields the parent's font, and the control's own
        // copy differs from it only in colour.
        TFont font = control.Font();
        font.Color = design.FontColor;
        control.SetFont(font);
    }
    if (auto* button = dynamic_cast<TButton*>(&control)) button->SetDefault(design.Options & coDefault);
}

void ApplyControlState(TControl& control, const TControlDesign& design) {
    if (auto* radio = dynamic_cast<TRadioButton*>(&control)) radio->SetChecked(design.Options & coChecked);
}

void SetOnClick(TComponent& component, TNotifyEvent event) {
    if (auto* button = dynamic_cast<TButton*>(&component)) {
        button->OnClick = std::move(event);
    } else if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
        item->OnClick = std::move(event);
    } else {
        // Reached for a component that is neither a button nor a menu item. BuildForm sets the
        // name beforehand, so the message can tell which entry is wrong.
        throw std::logic_error("no click event on " + component.Name());
    }
}

}  // namespace vcl
