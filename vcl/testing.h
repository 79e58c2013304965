#pragma once
// The test seam: what a test does as the user or another program would,
// and reads as the window system shows it. Each backend implements it, so
// that the same tests run against every backend; tests include nothing of
// a backend.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/font.h"
#include "vcl/message_box.h"
#include "vcl/notify_icon.h"
#include "vcl/win_types.h"

namespace vcl {
class TComboBox;
class TControl;
class TForm;
class TWinControl;
}  // namespace vcl

namespace vcl::testing {

// Message boxes: the production hook (vcl/message_box.h).
using vcl::MessageBoxCall;
using vcl::SetMessageBoxHook;

// Whether the application's icon is the program's resource "MAINICON",
// not the system's stock picture.
bool MainIconFromResource();

// Keys and the mouse, as the user gives them.
enum Shift : unsigned { NoShift = 0, WithShift = 1, WithAlt = 2, WithControl = 4 };
// A key (VK_TAB, VK_RETURN, VK_ESCAPE, VK_BACK, VK_DELETE, VK_HOME, VK_END,
// VK_LEFT, VK_RIGHT, a digit or an upper-case letter) pressed and released
// in the control.
void PressKey(TWinControl* control, WORD key, unsigned shift = NoShift);
// A click of the left button, at the control's centre or at a point of its
// client area (pixels at 96 dpi).
void ClickControl(TControl* control);
void ClickControlAt(TControl* control, int x, int y);

// Handles messages until the condition holds; false after a few seconds.
bool WaitFor(const std::function<bool()>& condition);
// Makes the form the active window, as a click on it does; false when it
// did not become active.
bool ActivateForm(TForm* form);

// The window manager's commands, as the title bar gives them.
enum class WindowAction { Close, Minimize };
void ActOnWindow(TForm* form, WindowAction action);
// Moves the window's outer top-left corner, as the user drags it.
void DragWindowTo(TForm* form, int x, int y);
// The window's outer bounds, and the primary screen's, in screen pixels.
TRect WindowFrame(const TForm* form);
TRect ScreenBounds();
bool UserCanResize(const TForm* form);

// A control's text as the window system holds it, in UTF-8, and text put
// there as the user types it.
std::string NativeText(const TControl* control);
void TypeNativeText(TControl* control, const std::string& utf8);
// The tool tip the window system shows for the control ("" for none).
std::string NativeToolTip(const TControl* control);
// The font the window system draws the control's text with.
struct ShownFont {
    std::string Family;  // UTF-8
    int PixelSize = 0;
    TColor Color = clWindowText;  // the text's colour as drawn, 0x00BBGGRR
};
ShownFont NativeFont(const TControl* control);
// Turns high contrast on or off, as the user does in the system's settings;
// controls made after it take it. Where the program's own colours can be
// set (Qt's palette), the scheme is white text on black; on Windows the
// system's colours stay as they are.
void SetHighContrastScheme(bool on);
// Whether the list's box takes typing.
bool AcceptsTyping(const TComboBox* combo);

// The clipboard's text as other programs put and read it, in UTF-8 (it may
// hold a zero character).
void SetForeignClipboardText(const std::string& utf8);
std::string ForeignClipboardText();

// Popup menus. Once the next popup menu has opened, act sees it (null when
// none opened within a moment) and returns the key to press in it: an access
// key chooses, VK_ESCAPE closes it without a choice.
struct OpenMenu {
    TPoint Origin;                      // top-left corner, screen pixels
    std::vector<std::string> Captions;  // UTF-8; "-" for a separator
};
void WhileMenuOpens(std::function<WORD(const OpenMenu* menu)> act);

// Where the form's controls stand: "form <client width> <client height>",
// then "<name> <left> <top> <width> <height>" per control in the order of
// creation, relative to its parent, in screen pixels.
std::string LayoutRecord(const TForm& form);

// The notification area: its presence, the icons' calls and clicks.
// Replaces the platform's answer to NotifyAreaAvailable; nullopt asks it again.
void SetNotifyAreaOverride(std::optional<bool> available);

// Sees every Shell_NotifyIconA call, after it was carried out.
void SetNotifyIconObserver(std::function<void(DWORD message, const NOTIFYICONDATAA& data)> observer);

// The icons in place now, and one icon's tip (nullopt when absent).
int NotifyIconCount();
std::optional<std::string> NotifyIconTip(HWND hWnd, UINT uID);
#ifdef _WIN32
// The picture the notification area got for an icon, which may be another
// size of the one given.
HICON NotifyIconPicture(HWND hWnd, UINT uID);
#endif

// What the user can do to an icon, as the window system reports it.
enum class IconAction { Trigger, Context, DoubleClick, MiddleClick };
// False when the icon does not exist.
bool ActOnNotifyIcon(HWND hWnd, UINT uID, IconAction action);

// Whether a menu is attached to the icon for hosts that open only that.
bool NotifyIconHasAttachedMenu(HWND hWnd, UINT uID);

// Forces the answer whether the area opens the icon's menu itself (a
// StatusNotifierItem host); nullopt asks the session bus again.
void SetMenuOnlyNotifyAreaOverride(std::optional<bool> menuOnly);

}  // namespace vcl::testing
