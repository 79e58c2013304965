/*
 * Carries a form through its life: construction hidden, showing and hiding, focus, closing and
 * destruction. Each form joins one static list in its constructor and leaves it in its destructor,
 * and the modal-box functions work from that list. The functions in the events namespace bring in
 * what the window system reports: close, minimise and restore become messages that pass through
 * Dispatch, while activation, focus and visibility changes act on the form directly. The program's
 * own handlers run through Guarded.
 */
#include "vcl/form.h"

#include <algorithm>

#include "vcl/application.h"
#include "vcl/button.h"
#include "vcl/native/application.h"
#include "vcl/native/control.h"
#include "vcl/native/form.h"

namespace vcl {

namespace {
std::vector<TForm*>& LiveForms() {
    static std::vector<TForm*> forms;
    return forms;
}

// Compares addresses without dereferencing the pointer, so it can be asked about a form that may
// already be deleted.
bool Exists(const TForm* form) {
    const auto& forms = LiveForms();
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

std::function<void(TForm*)>& ShownObserver() {
    static std::function<void(TForm*)> observer;
    return observer;
}
}  // namespace

const std::vector<TForm*>& Forms() {
    return LiveForms();
}

void SetFormShownObserver(std::function<void(TForm*)> observer) {
    ShownObserver() = std::move(observer);
}

TForm::TForm(TComponent* owner) : TWinControl(owner, NativeKind::Form) {
    // TControl starts out visible. Left so, ShownBySystem would take the first showing for one
    // already handled and skip OnShow.
    TControl::SetVisible(false);
    LiveForms().push_back(this);
}

TForm::~TForm() {
    auto& forms = LiveForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Application && Application->MainForm() == this) Application->FormGone(this);
}

void TForm::SetClientSize(int width, int height) {
    SetBounds(Left(), Top(), width, height);
    native::SetClientSize(Impl(), width, height);
}

int TForm::ClientWidth() const { return Width(); }
int TForm::ClientHeight() const { return Height(); }

void TForm::SetBorderStyle(TFormBorderStyle style) {
    native::SetResizable(Impl(), style == TFormBorderStyle::bsSizeable);
}

void TForm::SetBorderIcons(unsigned icons) {
    native::SetBorderIcons(Impl(), icons);
}

void TForm::SetPosition(TPosition position) {
    position_ = position;
}

void TForm::Show() {
    if (Showing()) {
        native::BringToFront(Impl());
        return;
    }
    // Set before the window appears: the window system's own report of the showing then finds the
    // form visible, and OnShow does not run twice.
    TControl::SetVisible(true);
    // Should OnShow fail, the window appears all the same.
    DoShow();
    // OnShow may have hidden or closed the form again. The window then stays down, and the
    // centring is kept for the next showing.
    if (!Visible()) return;
    if (position_ == TPosition::poScreenCenter && !centred_) {
        centred_ = true;
        native::CentreOnScreen(Impl());
    }
    native::ShowForm(Impl(), Application ? Application->Title() : std::string());
    FocusActiveControl();
    // Tested here to avoid a needless queued call, and again when the call runs, since the
    // observer may have been emptied in between.
    if (ShownObserver())
        native::QueueCall(Impl(), [this] {
            Guarded(this, [this] {
                if (ShownObserver()) ShownObserver()(this);
            });
        });
}

void TForm::DoShow() {
    Guarded(this, [this] {
        if (OnShow) OnShow(this);
    });
}

void TForm::Hide() {
    // The flag goes first, so the hide reported back through ShownBySystem finds nothing left to
    // change.
    TControl::SetVisible(false);
    native::HideForm(Impl());
}

void TForm::Close() {
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

bool TForm::Minimized() const {
    return native::Minimized(Impl());
}

void TForm::Minimize() {
    native::MinimizeForm(Impl());
}

TPoint TForm::WindowOrigin() const {
    return native::WindowOrigin(Impl());
}

TWinControl* TForm::ActiveControl() const {
    if (TWinControl* focused = native::FocusedControl(Impl())) return focused;
    return activeControl_;
}

void TForm::SetActiveControl(TWinControl* control) {
    // Null, the form itself and a control of another form all clear the record; focus then falls
    // to the tab chain at the next activation.
    activeControl_ = control && control != this && control->ParentForm() == this ? control : nullptr;
    if (activeControl_ && Showing()) native::SetFocus(activeControl_->Impl());
}

void TForm::FocusActiveControl() {
    TWinControl* control = activeControl_;
    if (!control || !control->CanFocus()) {
        control = nullptr;
        for (TWinControl* candidate : TabChain())
            if (candidate->CanFocus()) {
                control = candidate;
                break;
            }
    }
    if (control) native::SetFocus(control->Impl());
}

void TForm::ControlLeaving(const TControl* control) {
    // Climbs from the active control through its parents, so a group box that leaves also clears
    // an active edit field inside it.
    for (const TControl* at = activeControl_; at; at = at->Parent())
        if (at == control) {
            activeControl_ = nullptr;
            return;
        }
}

void TForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_SYSCOMMAND) {
        // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
        // becomes 0xF060, which is SC_CLOSE.
        switch (message.WParam & 0xFFF0) {
            case SC_MINIMIZE: Minimize(); return;
            case SC_RESTORE: native::RestoreForm(Impl()); return;
            // Goes through a second message instead of calling Close, so a derived form that
            // handles WM_CLOSE in its Dispatch sees this path too.
            case SC_CLOSE: Perform(WM_CLOSE, 0, 0); return;
            default: break;
        }
    } else if (message.Msg == WM_CLOSE) {
        Close();
        return;
    }
    TWinControl::Dispatch(message);
}

void TForm::DoCreate() {
    Guarded(this, [this] {
        if (OnCreate) OnCreate(this);
    });
}

void TForm::BeforeDestruction() {
    if (destroyed_) return;
    // Set before the handler runs, so a repeated call, even from within OnDestroy, returns at
    // once.
    destroyed_ = true;
    Guarded(this, [this] {
        if (OnDestroy) OnDestroy(this);
    });
}

std::vector<TForm*> DisableTaskWindows() {
    std::vector<TForm*> disabled;
    for (TForm* form : LiveForms())
        if (form->takesInput_ && form->Enabled()) {
            form->takesInput_ = false;
            native::SetTakesInput(form->Impl(), false);
            disabled.push_back(form);
        }
    return disabled;
}

void EnableTaskWindows(const std::vector<TForm*>& forms) {
    for (TForm* form : forms)
        if (Exists(form)) {
            form->takesInput_ = true;
            native::SetTakesInput(form->Impl(), true);
        }
}

namespace events {

void FormActivated(TForm* form) {
    Guarded(form, [form] { form->FocusActiveControl(); });
}

void FocusGained(TWinControl* control, FocusReason reason) {
    if (!control) return;
    TForm* form = control->ParentForm();
    // Focus on the form itself is not recorded, so the last active control is still known.
    if (form && form != control) form->activeControl_ = control;
    Guarded(control, [control, reason] { control->FocusArrived(reason); });
}

void ShownBySystem(TForm* form, bool shown) {
    // The window system's show and hide are the form's Show and Hide,
    // OnShow included; the form's own reach here with nothing left to do.
    if (shown && !form->Visible()) {
        form->TControl::SetVisible(true);
        form->DoShow();
    } else if (!shown && form->Visible()) {
        form->TControl::SetVisible(false);
    }
}

void CloseRequested(TForm* form) {
    // The form decides what closing means, through its message map.
    Guarded(form, [form] { form->Perform(WM_SYSCOMMAND, SC_CLOSE, 0); });
}

void MinimizedByUser(TForm* form) {
    Guarded(form, [form] { form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0); });
}

void RestoredByUser(TForm* form) {
    Guarded(form, [form] { form->Perform(WM_SYSCOMMAND, SC_RESTORE, 0); });
}

bool EnterPressed(TForm* form) {
    // Walks by ownership, not by parent, with a stack: of components owned in the order A, B, B
    // and what it owns are looked at before A. The first default button that is showing and
    // enabled wins.
    std::vector<TComponent*> pending{form};
    while (!pending.empty()) {
        TComponent* component = pending.back();
        pending.pop_back();
        auto* button = dynamic_cast<TButton*>(component);
        if (button && button->Default() && button->Showing() && button->Enabled()) {
            Guarded(button, [button] { button->Click(); });
            return true;
        }
        for (int i = 0; i < component->ComponentCount(); ++i) pending.push_back(component->Components(i));
    }
    return false;
}

}  // namespace events
}  // namespace vcl
