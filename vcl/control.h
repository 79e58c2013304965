#pragma once
// Controls: placed in a parent's client area, in pixels at 96 dpi (the
// backend scales them to the screen), with texts in code page 932.

#include <memory>
#include <string>
#include <vector>

#include "vcl/component.h"
#include "vcl/font.h"
#include "vcl/messages.h"

namespace vcl {

class ControlImpl;  // the backend's side of a control
class TWinControl;
class TForm;

// The native control behind each class of control.
enum class NativeKind { Form, Button, Edit, ComboBox, GroupBox, StaticText, RadioButton };

// How a control got the keyboard focus: Program for a focus the program
// gave, also when it arrives later, as its window comes up; WindowActivation
// for a window coming back to the front with its focus as it was.
enum class FocusReason { Keyboard, Program, Mouse, WindowActivation, Other };

namespace events {
void FocusGained(TWinControl* control, FocusReason reason);
}

// Frees the backend's side through the backend.
struct ControlImplDeleter {
    void operator()(ControlImpl* impl) const;
};

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    // The form the control stands in (itself for a form), or null.
    TForm* ParentForm() const;

    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Where the control's top-left corner is on the screen, in screen pixels.
    TPoint ClientOrigin() const;
    // The bounds the window system gives the control now, in screen pixels,
    // relative to the parent's client area (a form's: its client area).
    TRect ShownBounds() const;

    // The window text: a caption or an edit field's content.
    std::string Caption() const;
    void SetCaption(const std::string& text);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible, and every parent up to a shown window too.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // A hint shows as a tool tip only while ShowHint is on.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);
    // The tool tip the control shows now (empty for none).
    std::string ShownToolTip() const;

    // The font in use: the parent's while ParentFont holds.
    TFont Font() const;
    void SetFont(const TFont& font);
    // The colour the text is drawn in: the font's, except under high
    // contrast, where a fixed colour may be the background's own and the
    // system's text colour (clWindowText) is taken instead.
    TColor ShownTextColor() const;
    bool ParentFont() const { return parentFont_; }

    // Sends a message to the control's Dispatch and returns its Result.
    LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void Dispatch(TMessage& message);
    // What happens to a message that no handler takes: the window system's
    // own handling.
    virtual void DefaultHandler(TMessage& message);

    ControlImpl& Impl() const { return *impl_; }

protected:
    TControl(TComponent* owner, NativeKind kind);
    // Shows Font(), and hands it to the children that take their parent's.
    virtual void FontChanged();

private:
    friend class TWinControl;
    // Whether the control or a parent it takes its font from has one of its
    // own; until then the window system's stays.
    bool FontSet() const;
    std::unique_ptr<ControlImpl, ControlImplDeleter> impl_;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string hint_;
    bool showHint_ = false;
    TFont font_;
    bool parentFont_ = true;
};

// A control that can hold others and take the keyboard focus.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    // The system handle; asking for it creates the system window, which
    // stays hidden until shown.
    HWND Handle();

    virtual void SetFocus();
    bool Focused() const;
    bool CanFocus() const;

    // Position in the parent's tab list; lower first.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);

    // Static texts and group boxes never take the focus.
    bool Focusable() const { return focusable_; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }

    // The controls that the Tab key visits from here down, in order.
    std::vector<TWinControl*> TabChain() const;
    // While held, the chain's changes are handed to the system once, at the
    // last release: a form built from its layout, not once a control.
    void HoldTabChain();
    void ReleaseTabChain();

protected:
    TWinControl(TComponent* owner, NativeKind kind);
    // Hands the tab chain to the system; called when it may have changed.
    void UpdateTabChain();
    // The control has taken the keyboard focus.
    virtual void FocusArrived(FocusReason) {}

private:
    friend class TControl;
    friend void events::FocusGained(TWinControl* control, FocusReason reason);
    std::vector<TWinControl*> ChildrenInTabOrder() const;
    void ApplyTabChain();
    std::vector<TControl*> controls_;
    HWND handle_ = 0;
    bool focusable_ = true;
    int tabOrder_ = 0;
    bool tabStop_ = false;
    bool tabChainStale_ = false;
    int tabChainHeld_ = 0;
};

}  // namespace vcl
