#include "vcl/application.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStyle>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "vcl/exception.h"
#include "vcl/form.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/font_substitutes.h"
#include "vcl/qt/icons.h"
#include "vcl/qt/message_box_dialog.h"

namespace vcl {

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr), argc_(argc), argv_(argv) {}

TApplication::~TApplication() {
    Shutdown();
}

void TApplication::Initialize() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
    // The program ends through its own shutdown, never because its last
    // window was hidden or closed.
    QApplication::setQuitOnLastWindowClosed(false);
    qt::InstallFontSubstitutes();
    if (!handle_) {
        handle_ = qt::NewHandle(nullptr);
        qt::SetApplicationHandle(handle_);
        qt::SetApplicationWindowShown(true);
    }
    // The program's icon resource "MAINICON"; the system's stock picture
    // when the program has none.
    QIcon icon(QStringLiteral(":/MAINICON"));
    if (icon.isNull() || !QFile::exists(QStringLiteral(":/MAINICON")))
        icon = QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
    icon_ = qt::NewIconHandle(icon);
    QApplication::setWindowIcon(icon);
}

bool TApplication::Initialized() const {
    return QApplication::instance() != nullptr;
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
    QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents();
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
    return qt::RunMessageBox(call);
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
    if (QApplication::instance())
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    DestroyComponents();
    mainForm_ = nullptr;
}

ApplicationScope::ApplicationScope(int& argc, char** argv) {
    Application = new TApplication(argc, argv);
}

ApplicationScope::~ApplicationScope() {
    Application->Shutdown();
    qt::ReleaseNotifyIcons();
    qt::ReleaseIcons();
    delete QApplication::instance();
    delete Application;
    Application = nullptr;
}

void Halt(int exitCode) {
    if (Application) Application->Shutdown();
    std::fflush(nullptr);
    std::exit(exitCode);
}

}  // namespace vcl
