/*
 * Carries the program from start to end: ApplicationScope creates the global Application,
 * Initialize makes its window and icon, Run shows the main form and stays in the native loop, and
 * Shutdown frees the forms. Message boxes and exception texts meet in ShowBox, which blocks the
 * other windows meanwhile. A signal only leaves its number in g_endSignal; the loop, Run or Halt
 * later passes it to EndRequested, which calls the program's handler at most once.
 */
#include "vcl/application.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "vcl/exception.h"
#include "vcl/form.h"
#include "vcl/native/application.h"
#include "vcl/native/form.h"
#include "vcl/native/message_box.h"
#include "vcl/native/notify_icon.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {
// Written inside a signal handler, hence a type the language allows to be written there; 0 means
// that no signal has arrived.
volatile std::sig_atomic_t g_endSignal = 0;

std::function<int(const MessageBoxCall&)>& MessageBoxHook() {
    static std::function<int(const MessageBoxCall&)> hook;
    return hook;
}

// While a modal box is open no window of the program takes input; after it,
// the window that was active is active again, and gives its control the
// focus back.
class ModalBoxScope {
public:
    ModalBoxScope() : active_(native::ActiveForm()), disabled_(DisableTaskWindows()) {}
    ~ModalBoxScope() {
        EnableTaskWindows(disabled_);
        const auto& forms = Forms();
        // A form may be freed while the box is open, so the pointer is looked up in Forms() before
        // it is followed.
        if (active_ && std::find(forms.begin(), forms.end(), active_) != forms.end() && active_->Showing())
            native::ActivateForm(active_->Impl());
    }
    ModalBoxScope(const ModalBoxScope&) = delete;
    ModalBoxScope& operator=(const ModalBoxScope&) = delete;

private:
    // Declared before disabled_, as members are initialised in this order: the active form is read
    // before the windows are disabled.
    TForm* active_;
    std::vector<TForm*> disabled_;
};

// Every box, to the test's hook or to the window system; without a caption
// of its own the system's title shows.
int ShowBox(const MessageBoxCall& call, bool ownCaption) {
    const ModalBoxScope scope;
    // The hook replaces the native box but still runs inside the modal scope, and finds the
    // default caption in call.Caption when the caller gave none.
    if (MessageBoxHook()) return MessageBoxHook()(call);
    const char* caption = ownCaption ? call.Caption.c_str() : nullptr;
    if (call.Utf8) return native::ShowMessageBoxUtf8(call.Owner, call.Text, caption, call.Flags);
    return native::ShowMessageBox(call.Owner, call.Text, caption, call.Flags);
}
}  // namespace

void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook) {
    MessageBoxHook() = std::move(hook);
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    Shutdown();
}

void TApplication::Initialize() {
    native::Initialize();
    if (!handle_) {
        handle_ = native::NewApplicationWindow();
        icon_ = native::LoadMainIcon();
    }
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
}

void TApplication::FormCreated(TForm* form) {
    // While no main form is set the next one created takes the place, so after FormGone a later
    // form can become it.
    if (!mainForm_) {
        form->Handle();
        mainForm_ = form;
    }
}

void TApplication::FormGone(TForm* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::Run() {
    // Tested twice, since Terminate may come before Run or from a handler that runs while the main
    // form is being shown; in both cases the loop is not entered.
    if (terminated_) return;
    if (showMainForm_ && mainForm_) mainForm_->Show();
    if (terminated_) return;
    native::RunLoop();
    // A signal the loop ended before it could see still decides the end.
    if (g_endSignal != 0) EndRequested(g_endSignal);
}

void TApplication::Terminate() {
    terminated_ = true;
    native::QuitLoop();
}

void TApplication::ProcessMessages() {
    native::ProcessMessages();
}

void TApplication::Minimize() {
    if (mainForm_) mainForm_->Minimize();
}

int TApplication::MessageBox(const char* text, const char* caption, UINT flags) {
    MessageBoxCall call;
    call.Owner = handle_;
    call.Text = text ? text : "";
    call.Caption = caption ? caption : DefaultMessageBoxCaption;
    call.Flags = flags;
    // Decided by the pointer, not the text: an empty caption counts as the caller's own.
    return ShowBox(call, caption != nullptr);
}

int TApplication::MessageBoxUtf8(const std::string& text, const char* caption, UINT flags) {
    MessageBoxCall call;
    call.Owner = handle_;
    call.Text = text;
    call.Utf8 = true;
    call.Caption = caption ? caption : DefaultMessageBoxCaption;
    call.Flags = flags;
    return ShowBox(call, caption != nullptr);
}

void TApplication::ShowException(const std::exception& error) {
    const std::string text = ExceptionDisplayText(error.what());
    MessageBox(text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject*) {
    try {
        // Throws the current exception again to sort it by type; with none being handled, this
        // statement would end the process through std::terminate.
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::Shutdown() {
    if (shutDown_) return;
    // Set before the forms are freed, so a destroy handler that calls Shutdown or Halt does not
    // start the freeing again.
    shutDown_ = true;
    if (native::Initialized()) native::ClosePopups();
    DestroyComponents();
    mainForm_ = nullptr;
}

void TApplication::SignalArrived(int signal) noexcept {
    // Stored before the wake, so the woken loop finds the number.
    g_endSignal = signal;
    native::WakeLoopFromSignal();
}

void TApplication::EndRequested(int signal) {
    // Once: the handler's own way out (Halt) must not ask again.
    if (endRequested_ || !OnEndRequest) return;
    // Stays clear while no handler is assigned, so a request that came too early does not use up
    // the one call.
    endRequested_ = true;
    Guarded(this, [this, signal] { OnEndRequest(signal); });
}

namespace events {

void LoopWokenBySignal() {
    if (Application && g_endSignal != 0) Application->EndRequested(g_endSignal);
}

void SessionEnding() {
    if (Application) Application->EndRequested(0);
}

}  // namespace events

ApplicationScope::ApplicationScope() {
    Application = new TApplication;
}

ApplicationScope::~ApplicationScope() {
    // Runs while Application is still set, as the handlers of dying forms may use it; the call
    // from the destructor then does nothing.
    Application->Shutdown();
    ReleaseNotifyIcons();
    native::Release();
    delete Application;
    Application = nullptr;
}

void Halt(int exitCode) {
    if (Application && g_endSignal != 0) Application->EndRequested(g_endSignal);
    // std::exit does not destroy the callers' locals, so an ApplicationScope in main would not get
    // to run its shutdown.
    if (Application) Application->Shutdown();
    std::fflush(nullptr);
    std::exit(exitCode);
}

}  // namespace vcl
