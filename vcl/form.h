#pragma once
// A top-level window with create, show and destroy events and a message map.

#include <string>

#include "vcl/control.h"

namespace vcl {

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
    // The control that has or last had the focus in this window.
    TWinControl* ActiveControl() const;

    // WM_SYSCOMMAND (minimise, restore, close) and WM_CLOSE; the rest goes to
    // DefaultHandler.
    void Dispatch(TMessage& message) override;

protected:
    // Runs OnCreate; a derived form calls it once its controls exist. An
    // exception from the handler is shown and construction goes on.
    void DoCreate();
    void BeforeDestruction() override;

private:
    bool destroyed_ = false;
    TPosition position_ = TPosition::poDesigned;
    bool centred_ = false;
};

}  // namespace vcl
