/*
 * Keeps the settings of each control, such as bounds, font and hint, and passes them to a native
 * object made along with it, which is asked for what is really shown. Parents and children form a
 * tree apart from ownership: SetParent moves a control within it, ParentForm climbs it and fonts
 * flow down it. A new parent, tab order or tab stop makes the form rebuild its tab chain, at once
 * or when the last hold is released.
 */
#include "vcl/control.h"

#include <algorithm>

#include "vcl/form.h"
#include "vcl/native/application.h"
#include "vcl/native/control.h"
#include "vcl/port.h"

namespace vcl {

namespace {
TColor ShownColor(TColor colour) {
    return native::HighContrast() ? clWindowText : colour;
}
}  // namespace

void ControlImplDeleter::operator()(ControlImpl* impl) const {
    native::DestroyControl(impl);
}

namespace {
TRect Bounds(int left, int top, int width, int height) {
    // The rectangle holds edges, not sizes: left 10 with width 50 gives right 60.
    return TRect{left, top, left + width, top + height};
}
}  // namespace

TControl::TControl(TComponent* owner, NativeKind kind) : TComponent(owner), impl_(native::CreateControl(this, kind)) {}

TControl::~TControl() {
    // Owned controls go first, while the windows they sit in still exist.
    DestroyComponents();
    // Takes the control out of its parent's list, which would otherwise keep a pointer to a
    // deleted object.
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // Read before parent_ changes, since ParentForm climbs through it.
    TForm* oldForm = ParentForm();
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->controls_.push_back(this);
    // The window system's windows do not inherit fonts. Handed the font
    // first, a control is put in its place and measured once.
    if (parent_ && parentFont_ && parent_->FontSet()) FontChanged();
    native::SetParent(*impl_, parent_ ? parent_->impl_.get() : nullptr, Bounds(left_, top_, width_, height_),
                      visible_);
    // A move within one form skips this, and the single update below covers both places.
    if (oldForm && oldForm != ParentForm()) {
        oldForm->ControlLeaving(this);
        oldForm->UpdateTabChain();
    }
    if (TForm* form = ParentForm()) form->UpdateTabChain();
}

TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control->parent_) control = control->parent_;
    // Null when the topmost control is not a form. A form without a parent gives itself, which is
    // why callers compare the result with this; a form placed inside another gives the outer one.
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    native::SetBounds(*impl_, Bounds(left, top, width, height));
}

TPoint TControl::ClientOrigin() const {
    return native::ClientOrigin(*impl_);
}

TRect TControl::ShownBounds() const {
    return native::ShownBounds(*impl_);
}

std::string TControl::Caption() const {
    return native::Text(*impl_);
}

void TControl::SetCaption(const std::string& text) {
    native::SetText(*impl_, text);
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    native::SetVisible(*impl_, visible);
}

bool TControl::Showing() const {
    return native::Showing(*impl_);
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    native::SetEnabled(*impl_, enabled);
}

void TControl::SetHint(const std::string& hint) {
    hint_ = hint;
    // While ShowHint is off the native side gets an empty text; the hint is kept, and
    // SetShowHint(true) sends it.
    native::SetToolTip(*impl_, ShownToolTip());
}

void TControl::SetShowHint(bool show) {
    showHint_ = show;
    native::SetToolTip(*impl_, ShownToolTip());
}

std::string TControl::ShownToolTip() const {
    return showHint_ ? hint_ : std::string();
}

TFont TControl::Font() const {
    // Climbs to the nearest control with a font of its own; at the top, font_ answers even if
    // parentFont_ is set.
    return parentFont_ && parent_ ? parent_->Font() : font_;
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    parentFont_ = false;
    FontChanged();
}

bool TControl::FontSet() const {
    for (const TControl* at = this; at; at = at->parent_)
        if (!at->parentFont_) return true;
    return false;
}

void TControl::FontChanged() {
    TFont shown = Font();
    // Only the copy for the window system gets the contrast colour, so Font() still returns what
    // the program set.
    shown.Color = ShownColor(shown.Color);
    native::SetFont(*impl_, shown);
    // Goes down through the children that follow their parent's font and stops at one with its
    // own, as nothing below that one changes.
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* child : self->controls_)
            if (child->parentFont_) child->FontChanged();
}

TColor TControl::ShownTextColor() const {
    return ShownColor(Font().Color);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message;
    message.Msg = msg;
    message.WParam = wParam;
    message.LParam = lParam;
    // Handled at once, not queued, so Result is already filled in when the call returns.
    Dispatch(message);
    return message.Result;
}

void TControl::Dispatch(TMessage& message) {
    DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage& message) {
    native::DefaultHandler(*impl_, message);
}

// ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner, NativeKind kind)
    : TControl(owner, kind), focusable_(kind != NativeKind::StaticText && kind != NativeKind::GroupBox) {}

TWinControl::~TWinControl() {
    // The form's active control may be this one or inside it.
    if (TForm* form = ParentForm(); form && form != this) form->ControlLeaving(this);
    // Owned controls go while this one still lists its children; children
    // owned elsewhere are only let go, as their windows go with this one's.
    DestroyComponents();
    // A child left pointing here would later search the list of a destroyed parent in its own
    // SetParent.
    for (TControl* child : controls_) child->parent_ = nullptr;
    controls_.clear();
    // Zero if nobody asked for the handle, as Handle makes it on first use.
    if (handle_) native::ReleaseHandle(handle_);
}

HWND TWinControl::Handle() {
    if (!handle_) handle_ = native::NewHandle(Impl(), this);
    return handle_;
}

void TWinControl::SetFocus() {
    // The form records it; in a hidden form it takes the focus once the
    // form is shown.
    TForm* form = ParentForm();
    // A form itself, or a control outside any form, has no form to record it and takes the focus
    // directly.
    if (form && form != this)
        form->SetActiveControl(this);
    else
        native::SetFocus(Impl());
}

bool TWinControl::Focused() const {
    return native::Focused(Impl());
}

bool TWinControl::CanFocus() const {
    return focusable_ && native::CanFocus(Impl());
}

void TWinControl::SetTabOrder(int order) {
    tabOrder_ = order;
    if (TForm* form = ParentForm()) form->UpdateTabChain();
}

void TWinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    // Constructors get here before there is a parent; the flag is then only stored, and the update
    // in SetParent picks it up.
    if (TForm* form = ParentForm()) form->UpdateTabChain();
}

// The children that hold others or take the focus, in tab order; siblings
// keep their order of creation where tab orders are equal.
std::vector<TWinControl*> TWinControl::ChildrenInTabOrder() const {
    std::vector<TWinControl*> children;
    for (TControl* control : controls_)
        if (auto* winControl = dynamic_cast<TWinControl*>(control)) children.push_back(winControl);
    // Tab orders 2, 0, 2 for A, B, C give B, A, C.
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    return children;
}

std::vector<TWinControl*> TWinControl::TabChain() const {
    std::vector<TWinControl*> chain;
    for (TWinControl* child : ChildrenInTabOrder()) {
        // Depth first, each child before what it holds. A child left out here still has its inner
        // controls listed: a group box with buttons 1 and 2, followed by button 3, gives 1, 2, 3.
        if (child->Focusable() && child->TabStop()) chain.push_back(child);
        const auto inner = child->TabChain();
        chain.insert(chain.end(), inner.begin(), inner.end());
    }
    return chain;
}

void TWinControl::UpdateTabChain() {
    tabChainStale_ = true;
    if (tabChainHeld_ == 0) ApplyTabChain();
}

void TWinControl::HoldTabChain() {
    // Holds nest: after two of them changes only mark the chain stale, and the second release
    // rebuilds it once.
    ++tabChainHeld_;
}

void TWinControl::ReleaseTabChain() {
    // Testing the count first makes a release without a hold do nothing, where the count would
    // otherwise turn negative.
    if (tabChainHeld_ > 0 && --tabChainHeld_ == 0 && tabChainStale_) ApplyTabChain();
}

void TWinControl::ApplyTabChain() {
    tabChainStale_ = false;
    // Every control below, frames included, each parent's in tab order.
    std::vector<TWinControl*> all;
    // Used as a stack, so the last child is opened first: A and B, both with children, give A, B,
    // B's children, A's children. The order for the Tab key comes from TabChain, not from this
    // list.
    std::vector<const TWinControl*> pending{this};
    while (!pending.empty()) {
        const TWinControl* current = pending.back();
        pending.pop_back();
        for (TWinControl* child : current->ChildrenInTabOrder()) {
            all.push_back(child);
            pending.push_back(child);
        }
    }
    native::ApplyTabChain(all, TabChain());
}

void QueueCall(TControl* context, std::function<void()> call) {
    // Without a context the call is dropped, not run.
    if (context) native::QueueCall(context->Impl(), std::move(call));
}

}  // namespace vcl
