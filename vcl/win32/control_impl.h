#pragma once
// The Win32 side of a control: its system window, and the ways back from a
// window to the control.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/control.h"
#include "vcl/win_types.h"

namespace vcl {

class ControlImpl {
public:
    ControlImpl(TControl* control, NativeKind kind);
    ~ControlImpl();
    ControlImpl(const ControlImpl&) = delete;
    ControlImpl& operator=(const ControlImpl&) = delete;

    TControl* control;
    NativeKind kind;
    // A form's window is made at once. A control's is made in its parent,
    // at its place, when it first gets one (a window put into a parent
    // later is moved, told of the parent's activation and asked for its
    // icon, each a round of messages). Any other change before then makes
    // it, waiting in the parking window (win32::WindowOf); a change to
    // what a new window is anyway does not.
    HWND hwnd = nullptr;
    int id = 0;
    // A drop-down list's kind, fixed at the window's making.
    bool editableList = true;
    WNDPROC systemProc = nullptr;  // the standard class's, for subclassed controls
    // An edit field holds what the user types or pastes even where code
    // page 932 has no form for it. Every window is a Unicode one.
    bool unicode = false;
    bool focusingByMouse = false;
    // An edit control's window is the long-text field (line_field.h) while
    // its text is long. Changed by the user, the window the text came from
    // stays, hidden, so that undo can go back to it: the last one kept is
    // the one the present window came from, and each one's "changed" says
    // whether the change is in its own history too.
    bool longField = false;
    struct KeptField {
        HWND hwnd;
        bool changed;
    };
    std::vector<KeptField> keptFields;
    // While one window of the control takes over from another: the focus
    // it passes on is no new focus of the control's.
    bool swappingField = false;
    HWND toolTip = nullptr;
    HFONT font = nullptr;
    bool minimisingByProgram = false;
    // Where a drop-down list was put and what its closed box was fitted
    // to: the system reads back other sizes than those set.
    RECT listPlace{};
    int listFitHeight = 0;
    HFONT listFitFont = nullptr;
    bool shownOnce = false;
};

namespace win32 {

// The window class of forms and of the application's own window.
inline constexpr const wchar_t* FormClassName = L"TZarbelForm";
inline constexpr const wchar_t* ApplicationClassName = L"TApplication";

// Where controls wait, hidden, until they get a parent.
HWND ParkingWindow();
// The control's window, made in the parking window if it has none yet;
// null only where the system made none.
HWND WindowOf(ControlImpl& impl);
// Makes the control's window in its parent, at its place in the parent's
// pixels, shown or not.
bool MakeWindow(ControlImpl& impl, HWND parent, const RECT& place, bool shown);
// The height of the control's window for a height on screen: a drop-down
// list's window reaches down over its open list.
int NativeHeight(const ControlImpl& impl, int height);
ControlImpl* ImplOf(HWND hwnd);
// Whether the impl still exists (calls queued for it are dropped otherwise).
bool Alive(const ControlImpl* impl);
HWND ApplicationHandle();
LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs a queued call on the application window's thread.
inline constexpr UINT WM_QUEUEDCALL = WM_APP + 1;

// A child's WM_COMMAND to its parent: clicks and radio changes; false for
// the rest.
bool HandleChildNotification(UINT msg, WPARAM wParam, LPARAM lParam);
// Tells every radio button of the parent its state.
void RadioGroupChanged(HWND parent);
// The procedure that subclasses the standard controls.
WNDPROC ControlProcedure();
// The standard class's procedure, called in the window's own character set.
LRESULT CallSystem(const ControlImpl& impl, UINT msg, WPARAM wParam, LPARAM lParam);
// An edit control's messages, after the subclass's own handling: the
// window takes over from the other kind as the text crosses the threshold.
LRESULT EditProc(ControlImpl& impl, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs the call from the loop once the current message is done.
void PostToLoop(std::function<void()> call);

// A child's WM_CTLCOLOR...: the window's face and the font's colour.
bool ChildColours(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Replaces the system's high-contrast setting, for tests; nullopt asks the
// system again.
void SetHighContrastOverride(std::optional<bool> on);

// Code page 932 and UTF-8, through the system's conversions.
std::string ToUtf8(const std::string& cp932);
std::wstring Wide(const std::string& utf8);
std::string Utf8OfWide(const std::wstring& wide);
// The class library's code page 932 texts as the system's Unicode windows
// take them, and back: code page 932 by name, never the ANSI code page, and
// "?" where it has no form, as the class library reads such a character.
std::wstring WideOfCp932(const std::string& cp932);
std::string Cp932OfWide(const std::wstring& wide);

// The window that shows the controls' tips, and a control's tip taken out
// of it.
HWND ToolTipWindow();
void RemoveToolTip(ControlImpl& impl);

// Gives a drop-down list's closed box the control's height.
void FitComboHeight(ControlImpl& impl);

// Pixels at 96 dpi to the screen's.
int Dpi();
int Scaled(int value);

}  // namespace win32
}  // namespace vcl
