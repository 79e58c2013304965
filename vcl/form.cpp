#include "vcl/form.h"

#include "vcl/application.h"
#include "vcl/button.h"
#include "vcl/layout_record.h"
#include "vcl/native.h"

namespace vcl {

TForm::TForm(TComponent* owner) : TWinControl(owner, NativeKind::Form) {
    TControl::SetVisible(false);
}

TForm::~TForm() {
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
    TControl::SetVisible(true);
    // OnShow runs while the window is still invisible. Should it fail, the
    // failure is shown and the window appears all the same.
    Guarded(this, [this] {
        if (OnShow) OnShow(this);
    });
    if (!Visible()) return;
    if (position_ == TPosition::poScreenCenter && !centred_) {
        centred_ = true;
        native::CentreOnScreen(Impl());
    }
    native::ShowForm(Impl(), Application ? Application->Title() : std::string());
    RecordLayoutWhenAsked(this);
}

void TForm::Hide() {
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
    return native::FocusedControl(Impl());
}

void TForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_SYSCOMMAND) {
        switch (message.WParam & 0xFFF0) {
            case SC_MINIMIZE: Minimize(); return;
            case SC_RESTORE: native::RestoreForm(Impl()); return;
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
    destroyed_ = true;
    Guarded(this, [this] {
        if (OnDestroy) OnDestroy(this);
    });
}

namespace events {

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
