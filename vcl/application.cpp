#include "vcl/application.h"

#include <cstdio>
#include <cstdlib>

#include "vcl/exception.h"
#include "vcl/form.h"
#include "vcl/native.h"
#include "vcl/testing.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {
std::function<int(const testing::MessageBoxCall&)>& MessageBoxHook() {
    static std::function<int(const testing::MessageBoxCall&)> hook;
    return hook;
}

// Every box, to the test's hook or to the window system.
int ShowBox(const testing::MessageBoxCall& call) {
    if (MessageBoxHook()) return MessageBoxHook()(call);
    if (call.Utf8) return native::ShowMessageBoxUtf8(call.Owner, call.Text, call.Caption, call.Flags);
    return native::ShowMessageBox(call.Owner, call.Text, call.Caption, call.Flags);
}
}  // namespace

namespace testing {
void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook) {
    MessageBoxHook() = std::move(hook);
}
}  // namespace testing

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
    if (!mainForm_) {
        form->Handle();
        mainForm_ = form;
    }
}

void TApplication::FormGone(TForm* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (terminated_) return;
    if (showMainForm_ && mainForm_) mainForm_->Show();
    if (terminated_) return;
    native::RunLoop();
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
    testing::MessageBoxCall call;
    call.Owner = handle_;
    call.Text = text ? text : "";
    call.Caption = caption ? caption : DefaultMessageBoxCaption;
    call.Flags = flags;
    return ShowBox(call);
}

int TApplication::MessageBoxUtf8(const std::string& text, const char* caption, UINT flags) {
    testing::MessageBoxCall call;
    call.Owner = handle_;
    call.Text = text;
    call.Utf8 = true;
    call.Caption = caption ? caption : DefaultMessageBoxCaption;
    call.Flags = flags;
    return ShowBox(call);
}

void TApplication::ShowException(const std::exception& error) {
    const std::string text = ExceptionDisplayText(error.what());
    MessageBox(text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject*) {
    try {
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (native::Initialized()) native::ClosePopups();
    DestroyComponents();
    mainForm_ = nullptr;
}

ApplicationScope::ApplicationScope() {
    Application = new TApplication;
}

ApplicationScope::~ApplicationScope() {
    Application->Shutdown();
    native::Release();
    delete Application;
    Application = nullptr;
}

void Halt(int exitCode) {
    if (Application) Application->Shutdown();
    std::fflush(nullptr);
    std::exit(exitCode);
}

}  // namespace vcl
