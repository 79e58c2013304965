#pragma once
// The backend's forms: top-level windows.

#include <string>

#include "vcl/win_types.h"

namespace vcl {

class ControlImpl;
class TForm;
class TWinControl;

namespace native {
void SetClientSize(ControlImpl& form, int width, int height);
void SetResizable(ControlImpl& form, bool resizable);
void SetBorderIcons(ControlImpl& form, unsigned icons);
void ShowForm(ControlImpl& form, const std::string& taskbarText);
void BringToFront(ControlImpl& form);  // also restores a minimised one
void CentreOnScreen(ControlImpl& form);  // outer frame on the primary screen
void HideForm(ControlImpl& form);  // shown again, it comes back normal
bool Minimized(const ControlImpl& form);
void MinimizeForm(ControlImpl& form);
void RestoreForm(ControlImpl& form);
TPoint WindowOrigin(const ControlImpl& form);
TWinControl* FocusedControl(const ControlImpl& form);
// The form that is the active window now, or null.
TForm* ActiveForm();
void ActivateForm(ControlImpl& form);
// A form that takes no input keeps its look; the user's keys and clicks do
// not reach it or its controls.
void SetTakesInput(ControlImpl& form, bool takes);
}  // namespace native

namespace events {
// The title bar's close, and a minimise the window system has done.
void CloseRequested(TForm* form);
void MinimizedByUser(TForm* form);
// The user brought a minimised form back, from the taskbar or window list.
void RestoredByUser(TForm* form);
// Enter that no focused control took: presses the default button; false
// when there is none.
bool EnterPressed(TForm* form);
// The form became the active window, or the focus went to the form's own
// window: it gives the focus to its active control.
void FormActivated(TForm* form);
// The form's window was shown or hidden other than through the form (the
// port's ShowWindow on its handle); not for a minimise.
void ShownBySystem(TForm* form, bool shown);
}  // namespace events

}  // namespace vcl
