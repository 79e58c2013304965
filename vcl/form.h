#pragma once
// A top-level window with create, show and destroy events and a message map.

#include <functional>
#include <string>
#include <vector>

#include "vcl/control.h"

namespace vcl {

class TForm;
namespace events {
void FormActivated(TForm* form);
void ShownBySystem(TForm* form, bool shown);
}  // namespace events

enum class TFormBorderStyle { bsSizeable, bsSingle };
enum class TPosition { poDesigned, poScreenCenter };
// Title-bar buttons.
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;

    // The client area, in pixels at 96 dpi.
    void SetClientSize(int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetBorderStyle(TFormBorderStyle style);
    void SetBorderIcons(unsigned icons);
    // poScreenCenter centres the window on the primary screen at its first
    // showing; later showings keep where it last was.
    void SetPosition(TPosition position);

    // Hidden to shown: OnShow runs while the window is still invisible, then
    // it appears. Already shown: it comes to the front.
    void Show();
    void Hide();
    // The main form's Close ends the application; any other form hides.
    void Close();
    bool Minimized() const;
    // Minimises the window to the taskbar, without the user's command.
    void Minimize();

    // Where the window's outer top-left corner is on the screen.
    TPoint WindowOrigin() const;
    // The control that has or last had the focus in this window. The window
    // gives it the focus back whenever it is activated: by the user, by the
    // program, or when a message box closes.
    TWinControl* ActiveControl() const;
    // Records the control as the window's; it takes the focus now when the
    // window is shown, else at the window's next activation.
    void SetActiveControl(TWinControl* control);
    // Whether the user's keys and clicks reach the window (not while a
    // message box of the program is open).
    bool TakesInput() const { return takesInput_ && Enabled(); }

    // WM_SYSCOMMAND (minimise, restore, close) and WM_CLOSE; the rest goes to
    // DefaultHandler.
    void Dispatch(TMessage& message) override;

protected:
    // Runs OnCreate; a derived form calls it once its controls exist. An
    // exception from the handler is shown and construction goes on.
    void DoCreate();
    void BeforeDestruction() override;

private:
    friend class TControl;
    friend class TWinControl;
    friend std::vector<TForm*> DisableTaskWindows();
    friend void EnableTaskWindows(const std::vector<TForm*>& forms);
    friend void events::FormActivated(TForm* form);
    friend void events::FocusGained(TWinControl* control, FocusReason reason);
    friend void events::ShownBySystem(TForm* form, bool shown);
    // OnShow, while the window is still invisible; a failure is shown.
    void DoShow();
    // Gives the focus to the active control, else to the first control that
    // Tab visits and that can take it.
    void FocusActiveControl();
    // The control leaves the window, or goes: it can be active no longer.
    void ControlLeaving(const TControl* control);

    bool destroyed_ = false;
    TWinControl* activeControl_ = nullptr;
    bool takesInput_ = true;
    TPosition position_ = TPosition::poDesigned;
    bool centred_ = false;
};

// Every form there is now, the first created first.
const std::vector<TForm*>& Forms();

// Sees each form once it has come up, after the message that shows it, for
// checks from outside the program; an empty observer for none.
void SetFormShownObserver(std::function<void(TForm*)> observer);

// Around a modal box: every form that takes input stops taking it, and the
// same forms take it again afterwards (those still there).
std::vector<TForm*> DisableTaskWindows();
void EnableTaskWindows(const std::vector<TForm*>& forms);

}  // namespace vcl
