#pragma once
// The application object: the message loop, the application's own window
// (which carries the taskbar entry), its icon, message boxes and the
// exception display.

#include <exception>
#include <functional>
#include <string>

#include "vcl/component.h"
#include "vcl/message_box.h"
#include "vcl/win_types.h"

namespace vcl {

class TForm;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Starts the platform: the window system, the icon "MAINICON". The
    // command line is the system's: the program needs not hand it over.
    void Initialize();

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool show) { showMainForm_ = show; }

    // Creates a form owned by the application; the first becomes the main
    // form.
    template <class FormClass>
    void CreateForm(FormClass** reference) {
        *reference = nullptr;
        auto* form = new FormClass(this);
        *reference = form;
        FormCreated(form);
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form when ShowMainForm holds, then handles messages
    // until Terminate. An exception escaping a handler is shown by
    // HandleException and the loop goes on.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every message waiting, then returns.
    void ProcessMessages();

    // The application's own top-level window; hiding it takes the program
    // off the taskbar.
    HWND Handle() const { return handle_; }
    HICON Icon() const { return icon_; }
    void Minimize();

    // A modal box owned by the application's window; a null caption gives
    // the system's default title. Returns the button pressed (IDOK, ...).
    // Where <windows.h> renames it MessageBoxA, it does so in every file,
    // since this header includes it there.
    int MessageBox(const char* text, const char* caption = nullptr, UINT flags = MB_OK);
    // The same with the text in UTF-8, for a text that shows a character
    // code page 932 lacks; the caption stays code page 932.
    int MessageBoxUtf8(const std::string& text, const char* caption = nullptr, UINT flags = MB_OK);

    // The exception display: error icon, OK, the title as caption, and the
    // message by ExceptionDisplayText.
    void ShowException(const std::exception& error);
    // Shows the exception being handled (inside a catch block).
    void HandleException(TObject* sender);

    // Hides the popups and frees every form, the last created first, each
    // running its destroy event. Called once at the end of the program.
    void Shutdown();

    // Asked from outside to end: by a signal (its number), or by the end of
    // the desktop session (0). Runs from the loop, once the handler at work
    // has returned; the program decides how to end.
    std::function<void(int Signal)> OnEndRequest;
    // Safe inside a signal handler: remembers the signal and wakes the loop,
    // which then runs OnEndRequest.
    static void SignalArrived(int signal) noexcept;
    void EndRequested(int signal);

private:
    friend class TForm;
    void FormCreated(TForm* form);
    void FormGone(TForm* form);

    std::string title_;
    bool showMainForm_ = true;
    bool terminated_ = false;
    bool shutDown_ = false;
    bool endRequested_ = false;
    TForm* mainForm_ = nullptr;
    HWND handle_ = 0;
    HICON icon_ = 0;
};

extern TApplication* Application;

// The program's platform state from main's start to its end: creates the
// global Application, and at its end runs the application's shutdown.
class ApplicationScope {
public:
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;
};

// Ends the process with the exit code after the application's shutdown,
// flushing and closing what is still open. Never returns.
[[noreturn]] void Halt(int exitCode);

// Runs fn; an exception escaping it goes to Application->HandleException.
// Every call from the window system into the program's handlers uses it.
template <class Fn>
void Guarded(TObject* sender, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        if (Application) Application->HandleException(sender);
    }
}

}  // namespace vcl
