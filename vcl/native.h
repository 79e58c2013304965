#pragma once
// The narrow interface a backend implements: native controls and windows,
// menus, the message loop, message boxes and the clipboard, in the class
// library's own terms (pixels at 96 dpi, code page 932 texts). The class
// library's rules in vcl/*.cpp call these and nothing else of the window
// system; the backend calls back into the rules through vcl::events.
// The port's system services (Shell_NotifyIconA, ShowWindow, ...) and port.h
// are the backend's as well, except on Windows, where they are the system's.

#include <functional>
#include <string>
#include <vector>

#include "vcl/control.h"
#include "vcl/font.h"
#include "vcl/form.h"
#include "vcl/win_types.h"

namespace vcl {

class MenuItemImpl;
class PopupMenuImpl;
class TButton;
class TMenuItem;
class TRadioButton;

namespace native {

// The application.
void Initialize();  // the window system; once
bool Initialized();
HWND NewApplicationWindow();  // the window that carries the taskbar entry
HICON LoadMainIcon();         // "MAINICON", else the system's stock picture
void RunLoop();               // returns after QuitLoop
void QuitLoop();
void ProcessMessages();
// Safe inside a signal handler: makes the loop call events::LoopWokenBySignal.
void WakeLoopFromSignal() noexcept;
void ClosePopups();
void Release();  // after the last form went: icons, the window system
// Shows a modal box and returns the answer (IDOK, ...); a null caption
// leaves the title to the system.
int ShowMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags);
// The same with the text in UTF-8.
int ShowMessageBoxUtf8(HWND owner, const std::string& utf8Text, const char* caption, UINT flags);
// Whether the user asked for the system's own colours in every window
// (high contrast).
bool HighContrast();
// Runs call from the loop once the current message is done; dropped when
// the control has gone by then.
void QueueCall(ControlImpl& context, std::function<void()> call);

// Every control. Bounds are relative to the parent's client area; a window
// takes only its position from them.
ControlImpl* CreateControl(TControl* control, NativeKind kind);
void DestroyControl(ControlImpl* impl);
void SetParent(ControlImpl& impl, ControlImpl* parent, const TRect& bounds, bool visible);
void SetBounds(ControlImpl& impl, const TRect& bounds);
TPoint ClientOrigin(const ControlImpl& impl);
TRect ShownBounds(const ControlImpl& impl);  // screen pixels
std::string Text(const ControlImpl& impl);
void SetText(ControlImpl& impl, const std::string& text);
// The same in UTF-8, for characters that code page 932 lacks: an edit
// field's text as the window system holds it.
std::string TextUtf8(const ControlImpl& edit);
void SetTextUtf8(ControlImpl& edit, const std::string& utf8);
void SetVisible(ControlImpl& impl, bool visible);  // child controls only
bool Showing(const ControlImpl& impl);
void SetEnabled(ControlImpl& impl, bool enabled);
void SetToolTip(ControlImpl& impl, const std::string& tip);
void SetFont(ControlImpl& impl, const TFont& font);
// The window system's own handling of a message no handler took.
void DefaultHandler(ControlImpl& impl, TMessage& message);

// Controls that hold others and take the focus.
HWND NewHandle(ControlImpl& impl, TWinControl* control);  // creates the system window
void ReleaseHandle(HWND handle);
void SetFocus(ControlImpl& impl);
bool Focused(const ControlImpl& impl);
// Enabled, and showing unless its window is still hidden.
bool CanFocus(const ControlImpl& impl);
// Every control below a form, and those that Tab visits, in order.
void ApplyTabChain(const std::vector<TWinControl*>& controls, const std::vector<TWinControl*>& chain);

void SetDefault(ControlImpl& button, bool isDefault);
void SelectAll(ControlImpl& edit);
int SelStart(const ControlImpl& edit);
int SelLength(const ControlImpl& edit);
std::string SelText(const ControlImpl& edit);
// Adding an item never changes the selection.
int AddItem(ControlImpl& combo, const std::string& text);
void ClearItems(ControlImpl& combo);
int ItemCount(const ControlImpl& combo);
std::string ItemText(const ControlImpl& combo, int index);
int ItemIndex(const ControlImpl& combo);
void SetItemIndex(ControlImpl& combo, int index);  // -1: none
void SetEditable(ControlImpl& combo, bool editable);
bool Checked(const ControlImpl& radio);
void SetChecked(ControlImpl& radio, bool checked);  // unchecking leaves none

// Forms.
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

// Menus.
MenuItemImpl* CreateMenuItem(TMenuItem* item);
void DestroyMenuItem(MenuItemImpl* impl);
void SetMenuItemCaption(MenuItemImpl& item, const std::string& caption, bool line);
PopupMenuImpl* CreatePopupMenu();
void DestroyPopupMenu(PopupMenuImpl* impl);
void AddMenuItem(PopupMenuImpl& menu, MenuItemImpl& item);
void Popup(PopupMenuImpl& menu, int x, int y);  // returns once closed

// The clipboard's plain text.
bool ClipboardHasText();
std::string ClipboardText();
std::string ClipboardTextUtf8();  // as other programs put it
void SetClipboardText(const std::string& text);
void ClearClipboard();

}  // namespace native

// What the window system reports, handed to the class library's rules.
namespace events {
void ButtonClicked(TButton* button);
void RadioButtonToggled(TRadioButton* radio, bool checked);
// After the menu has closed, from the loop.
void MenuItemChosen(TMenuItem* item);
// The title bar's close, and a minimise the window system has done.
void CloseRequested(TForm* form);
void MinimizedByUser(TForm* form);
// The user brought a minimised form back, from the taskbar or window list.
void RestoredByUser(TForm* form);
// Where the system hands the clipboard only to the focused window: the
// clipboard can be read now, after the form was shown or brought back.
void ClipboardArrived(TForm* form);
// Enter that no focused control took: presses the default button; false
// when there is none.
bool EnterPressed(TForm* form);
// The form became the active window, or the focus went to the form's own
// window: it gives the focus to its active control.
void FormActivated(TForm* form);
// A control took the keyboard focus: it is its form's active control now.
void FocusGained(TWinControl* control);
// After WakeLoopFromSignal, from the loop.
void LoopWokenBySignal();
// The desktop session ends for good (its end was not refused).
void SessionEnding();
}  // namespace events

}  // namespace vcl
