/*
 * Makes and destroys the system windows behind the controls and turns their messages into class
 * library events. A form's window is made with its ControlImpl, another control's when it gets a
 * parent or WindowOf first needs it. MakeWindow stores the ControlImpl in the window's user data
 * and, except on a form, puts ControlProc before the system's procedure. Children notify their
 * parent's window, so it is there that ImplOf finds the child and its event is raised. The set in
 * Live tells which ControlImpl objects still exist, and both ImplOf and Alive rest on it.
 */
#include "vcl/win32/control_impl.h"

#include "vcl/win_types.h"  // <windows.h> before the other system headers
#include <commctrl.h>

#include <unordered_set>

#include "vcl/button.h"
#include "vcl/form.h"
#include "vcl/native/button.h"
#include "vcl/native/control.h"
#include "vcl/native/radio_button.h"
#include "vcl/radio_button.h"
#include "vcl/win32/font_cache.h"

namespace vcl {

namespace {

// Holds each ControlImpl from its constructor to its destructor. Looking a pointer up does not
// follow it, so one that may be stale can be asked about.
std::unordered_set<const ControlImpl*>& Live() {
    static std::unordered_set<const ControlImpl*> live;
    return live;
}

int nextId = 100;  // clear of IDOK and IDCANCEL, which the dialog keys send

struct NativeClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

// A control is made in a group of its own, and a tab stop if its kind takes
// the focus: how nearly every control stands once its form's tab chain is
// in place, so that the chain changes few of them. Its making and end are
// no news to its parent.
constexpr DWORD Child = WS_CHILD | WS_GROUP;
constexpr DWORD ChildEx = WS_EX_NOPARENTNOTIFY;

// WS_EX_CONTROLPARENT on forms and group boxes lets the dialog keys go into their children. Radio
// buttons start without WS_TABSTOP, which ApplyTabChain gives them. A kind not listed becomes a
// plain STATIC.
NativeClass ClassOf(NativeKind kind) {
    switch (kind) {
        case NativeKind::Form:
            return {win32::FormClassName, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                    WS_EX_CONTROLPARENT};
        case NativeKind::Button: return {L"BUTTON", Child | WS_TABSTOP | BS_PUSHBUTTON, ChildEx};
        case NativeKind::Edit: return {L"EDIT", Child | WS_TABSTOP | ES_AUTOHSCROLL, ChildEx | WS_EX_CLIENTEDGE};
        case NativeKind::ComboBox:
            return {L"COMBOBOX", Child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, ChildEx};
        case NativeKind::GroupBox: return {L"BUTTON", Child | BS_GROUPBOX, ChildEx | WS_EX_CONTROLPARENT};
        case NativeKind::StaticText: return {L"STATIC", Child | SS_LEFTNOWORDWRAP, ChildEx};
        case NativeKind::RadioButton: return {L"BUTTON", Child | BS_AUTORADIOBUTTON, ChildEx};
    }
    return {L"STATIC", Child, ChildEx};
}

// Notifications that children send their parent.
bool ChildNotification(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Without a window in lParam the command comes from a menu, an accelerator or a dialog key,
    // not from a control.
    if (msg != WM_COMMAND || !lParam) return false;
    ControlImpl* child = win32::ImplOf(reinterpret_cast<HWND>(lParam));
    if (child && child->kind == NativeKind::ComboBox && HIWORD(wParam) == CBN_SETFOCUS) {
        // A typing box's focus is in its edit field, which is not ours.
        events::FocusGained(static_cast<TWinControl*>(child->control), FocusReason::Other);
        // False lets the message go on to the system's procedure; true ends it.
        return false;
    }
    if (!child || HIWORD(wParam) != BN_CLICKED) return false;
    if (child->kind == NativeKind::Button) {
        events::ButtonClicked(static_cast<TButton*>(child->control));
        return true;
    }
    if (child->kind == NativeKind::RadioButton) {
        // The system has already moved the mark, so the button that lost it has to be reported
        // along with the clicked one.
        win32::RadioGroupChanged(GetParent(child->hwnd));
        return true;
    }
    return false;
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ControlImpl* impl = win32::ImplOf(hwnd);
    if (!impl) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // A typing box also gets notifications from its own edit field. ImplOf knows no such window,
    // so they pass on to the system's procedure, which needs them.
    if (ChildNotification(msg, wParam, lParam)) return 0;
    LRESULT colours = 0;
    if (win32::ChildColours(msg, wParam, lParam, colours)) return colours;
    if (msg == WM_ERASEBKGND && impl->kind == NativeKind::GroupBox) {
        // A group box draws only its frame; what it holds stands on the
        // window's face.
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    if (msg == WM_LBUTTONDOWN && impl->kind == NativeKind::Edit) {
        // The click gives the focus and then places the caret.
        impl->focusingByMouse = true;
        // WM_SETFOCUS arrives inside this call, while the flag is still set, and so is reported as
        // FocusReason::Mouse.
        const LRESULT result = win32::CallSystem(*impl, msg, wParam, lParam);
        // A focus handler may have destroyed the control during the call, so the flag is written
        // only if it still lives.
        if (win32::Alive(impl)) impl->focusingByMouse = false;
        return result;
    }
    if (msg == WM_SETFOCUS) {
        // The system does not say whether the keyboard or the program moved
        // the focus; a click it does, through the press above.
        const LRESULT result = win32::CallSystem(*impl, msg, wParam, lParam);
        if (impl->swappingField) return result;
        if (auto* control = dynamic_cast<TWinControl*>(impl->control); control && win32::Alive(impl))
            events::FocusGained(control, impl->focusingByMouse ? FocusReason::Mouse : FocusReason::Program);
        return result;
    }
    // An edit's WM_LBUTTONDOWN and WM_SETFOCUS never get here, since the branches above return
    // first.
    if (impl->kind == NativeKind::Edit) return win32::EditProc(*impl, msg, wParam, lParam);
    return win32::CallSystem(*impl, msg, wParam, lParam);
}

}  // namespace

// Entered as live before a window is made, because ImplOf answers only for live ones. A form gets
// its window here, as WindowOf makes none for it; the other kinds get just the id their window
// will carry.
ControlImpl::ControlImpl(TControl* owner, NativeKind k) : control(owner), kind(k) {
    Live().insert(this);
    unicode = kind == NativeKind::Edit;
    if (kind == NativeKind::Form)
        win32::MakeWindow(*this, win32::ApplicationHandle(), RECT{}, false);
    else
        id = nextId++;
}

ControlImpl::~ControlImpl() {
    // First of all, so that messages sent while the window is destroyed find no control. The tip
    // goes before the window, whose handle names it to the tip window.
    Live().erase(this);
    win32::RemoveToolTip(*this);
    // Destroying a parent's window destroys its children's too, so the handle may already be dead.
    if (hwnd && IsWindow(hwnd)) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
    for (const KeptField& kept : keptFields)
        if (IsWindow(kept.hwnd)) DestroyWindow(kept.hwnd);
    // After the windows, which were using it: WM_SETFONT does not hand over ownership.
    if (font) win32::ReleaseFont(font);
}

namespace win32 {

bool MakeWindow(ControlImpl& impl, HWND parent, const RECT& place, bool shown) {
    const NativeClass nativeClass = ClassOf(impl.kind);
    const bool form = impl.kind == NativeKind::Form;
    DWORD style = nativeClass.style | (shown ? WS_VISIBLE : 0);
    if (impl.kind == NativeKind::ComboBox && !impl.editableList) style = (style & ~3u) | CBS_DROPDOWNLIST;
    // For a child window the menu argument is its id. Messages sent during this call do not find
    // the control yet, as the user data is set afterwards.
    impl.hwnd = CreateWindowExW(nativeClass.exStyle, nativeClass.name, L"", style, place.left, place.top,
                                place.right - place.left, NativeHeight(impl, place.bottom - place.top), parent,
                                form ? nullptr : reinterpret_cast<HMENU>(static_cast<INT_PTR>(impl.id)),
                                GetModuleHandleW(nullptr), nullptr);
    if (!impl.hwnd) return false;
    SetWindowLongPtrW(impl.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&impl));
    // Subclassed in the window's own character set, which it then keeps.
    if (!form)
        impl.systemProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(impl.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
    // Zero raises the edit's default text limit to the largest the system allows.
    if (impl.kind == NativeKind::Edit) SendMessageW(impl.hwnd, EM_LIMITTEXT, 0, 0);
    if (impl.font) SendMessageW(impl.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(impl.font), FALSE);
    if (impl.kind == NativeKind::ComboBox) {
        impl.listPlace = place;
        FitComboHeight(impl);
    }
    return true;
}

// The system counts the dropped list in a combo box's height. With a scale of 1, a box 24 high is
// asked for as 224, which leaves 200 for the list.
int NativeHeight(const ControlImpl& impl, int height) {
    return impl.kind == NativeKind::ComboBox ? height + Scaled(200) : height;
}

// Makes the window on first need, hidden in the parking window until native::SetParent moves it.
// Null if the making failed or a form has no window, so callers check the result.
HWND WindowOf(ControlImpl& impl) {
    if (!impl.hwnd && impl.kind != NativeKind::Form) MakeWindow(impl, ParkingWindow(), RECT{}, false);
    return impl.hwnd;
}

ControlImpl* ImplOf(HWND hwnd) {
    if (!hwnd) return nullptr;
    // Only windows of this thread's making carry an impl.
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId()) return nullptr;
    auto* impl = reinterpret_cast<ControlImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The user data of a window made by others may be anything, so it is looked up in Live before
    // it is followed. The handle must match too: a window that the control has since replaced no
    // longer speaks for it.
    return impl && Live().count(impl) && impl->hwnd == hwnd ? impl : nullptr;
}

// Goes straight to the procedure that ControlProc replaced; sending the message to the window
// would come back to ControlProc. Not for forms, for which MakeWindow stores no such procedure.
LRESULT CallSystem(const ControlImpl& impl, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(impl.systemProc, impl.hwnd, msg, wParam, lParam);
}

// Takes a pointer that may be dangling, but cannot tell a new ControlImpl at the same address from
// the old one.
bool Alive(const ControlImpl* impl) {
    return Live().count(impl) != 0;
}

// Reports each radio button directly in parent, marked or not: with the second of three chosen,
// the events carry false, true, false.
void RadioGroupChanged(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ControlImpl* impl = ImplOf(child);
        if (impl && impl->kind == NativeKind::RadioButton)
            events::RadioButtonToggled(static_cast<TRadioButton*>(impl->control),
                                       SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED);
    }
}

// SetEditable needs it to subclass the window it makes itself.
WNDPROC ControlProcedure() {
    return &ControlProc;
}

// False leaves result unset and the colours to the system, as for edits and combo boxes.
bool ChildColours(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLORBTN) return false;
    ControlImpl* child = ImplOf(reinterpret_cast<HWND>(lParam));
    if (!child || child->kind == NativeKind::Edit || child->kind == NativeKind::ComboBox) return false;
    // Texts on the window's face, in the colour the control shows.
    HDC dc = reinterpret_cast<HDC>(wParam);
    const TColor colour = child->control->ShownTextColor();
    // clWindowText stands for a system setting rather than a colour, so its present value is
    // looked up.
    SetTextColor(dc, colour == clWindowText ? GetSysColor(COLOR_WINDOWTEXT) : static_cast<COLORREF>(colour));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    return true;
}

namespace {
// Empty, the system is asked; otherwise its value, true or false, is the answer.
std::optional<bool> highContrastOverride;
}  // namespace

void SetHighContrastOverride(std::optional<bool> on) {
    highContrastOverride = on;
}

// For the procedure of a form's window, which MakeWindow does not give ControlProc.
bool HandleChildNotification(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ChildNotification(msg, wParam, lParam);
}

}  // namespace win32

namespace native {

bool HighContrast() {
    if (win32::highContrastOverride) return *win32::highContrastOverride;
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The caller owns the result and ends it with DestroyControl.
ControlImpl* CreateControl(TControl* control, NativeKind kind) {
    return new ControlImpl(control, kind);
}

void DestroyControl(ControlImpl* impl) {
    delete impl;
}

// Despite the name, hands out the control's one window, made if need be. It goes with the
// ControlImpl, which leaves ReleaseHandle nothing to do.
HWND NewHandle(ControlImpl& impl, TWinControl*) {
    return win32::WindowOf(impl);
}

void ReleaseHandle(HWND) {}

}  // namespace native
}  // namespace vcl
