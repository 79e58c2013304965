// The test seam on Win32: the user's keys and clicks as the messages the
// system makes of them, and what the system's windows show.

#include "vcl/testing.h"

#include "vcl/win_types.h"  // <windows.h> before the other system headers
#include <commctrl.h>

#include <cctype>

#include "vcl/combo_box.h"
#include "vcl/form.h"
#include "vcl/native/application.h"
#include "vcl/win32/control_impl.h"

namespace vcl::testing {

namespace {

// Null for a null control as well as for one without a window, so callers test only the handle.
HWND HwndOf(const TControl* control) {
    return control ? control->Impl().hwnd : nullptr;
}

void Pump() {
    native::ProcessMessages();
}

// Writes the calling thread's key table, which key translation and GetKeyState read; 0x80 marks a
// key as down. The table is read first so that the other keys keep their state.
void SetShiftState(unsigned shift) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = static_cast<BYTE>((shift & WithShift) ? 0x80 : 0);
    keys[VK_MENU] = static_cast<BYTE>((shift & WithAlt) ? 0x80 : 0);
    keys[VK_CONTROL] = static_cast<BYTE>((shift & WithControl) ? 0x80 : 0);
    SetKeyboardState(keys);
}

// The system gives no keys or clicks to the controls of a disabled window.
bool TakesInput(HWND hwnd) {
    return IsWindowEnabled(GetAncestor(hwnd, GA_ROOT)) != FALSE;
}

// The position is in client pixels. Both messages are posted before the pump, so a handler that
// runs its own loop on the press still finds the release in the queue.
void Click(HWND hwnd, int x, int y) {
    if (!TakesInput(hwnd)) return;
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    Pump();
}

// Holds one act at a time: a second WhileMenuOpens before the timer fires replaces the first.
std::function<WORD(const OpenMenu*)> pendingMenuAct;

// Runs from whichever message loop dispatches the timer, so it is reached even while
// TrackPopupMenu keeps its caller waiting.
void CALLBACK MenuTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    // A system timer repeats until killed; this one is to fire once.
    KillTimer(nullptr, timer);
    // Taken out before it is called, so that the act may itself call WhileMenuOpens without its
    // new act being lost.
    auto act = std::move(pendingMenuAct);
    pendingMenuAct = nullptr;
    if (!act) return;
    HWND open = nullptr;
    // #32768 is the system's window class for menus. Other programs' menus have it too, hence the
    // thread test; with several matches the last one found is kept.
    for (HWND at = FindWindowW(L"#32768", nullptr); at; at = FindWindowExW(nullptr, at, L"#32768", nullptr))
        if (IsWindowVisible(at) && GetWindowThreadProcessId(at, nullptr) == GetCurrentThreadId()) open = at;
    HMENU menu = open ? reinterpret_cast<HMENU>(SendMessageW(open, 0x01E1 /* MN_GETHMENU */, 0, 0)) : nullptr;
    // The act runs even when no menu is open, and learns of it by the null pointer.
    if (!menu) {
        act(nullptr);
        return;
    }
    OpenMenu shown;
    RECT frame;
    GetWindowRect(open, &frame);
    shown.Origin.x = frame.left;
    shown.Origin.y = frame.top;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[256] = {};
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
            shown.Captions.emplace_back("-");
            continue;
        }
        GetMenuStringW(menu, static_cast<UINT>(i), caption, 256, MF_BYPOSITION);
        shown.Captions.push_back(win32::Utf8OfWide(caption));
    }
    // The act's result is the key to press in the menu, and 0 leaves the menu open. Escape goes as
    // a key press, any other key as its lower-case character: 'A' arrives as 'a', which the menu
    // matches against its items' access keys.
    const WORD key = act(&shown);
    if (key == VK_ESCAPE)
        PostMessageW(open, WM_KEYDOWN, VK_ESCAPE, 0);
    else if (key)
        PostMessageW(open, WM_CHAR, static_cast<WPARAM>(std::tolower(key)), 0);
}

}  // namespace

bool MainIconFromResource() {
    return LoadIconW(GetModuleHandleW(nullptr), L"MAINICON") != nullptr;
}

void PressKey(TWinControl* control, WORD key, unsigned shift) {
    HWND hwnd = HwndOf(control);
    if (!hwnd || !TakesInput(hwnd)) return;
    // Only the key itself, as the keyboard gives it: the loop's translation
    // makes its character, with Alt a system one.
    SetShiftState(shift);
    // Bit 29 of a key message's LPARAM says that Alt is held.
    const LPARAM context = (shift & WithAlt) ? 1 << 29 : 0;
    // A release has bit 30 (the key was down before) and bit 31 (it is going up) set; the 1 added
    // below is the repeat count.
    const LPARAM released = static_cast<LPARAM>((1u << 31) | (1u << 30));
    PostMessageW(hwnd, (shift & WithAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, key, context | 1);
    PostMessageW(hwnd, (shift & WithAlt) ? WM_SYSKEYUP : WM_KEYUP, key, context | released | 1);
    Pump();
    // Only after the pump, since the modifiers are read while the posted messages are being
    // handled.
    SetShiftState(NoShift);
}

void ClickControl(TControl* control) {
    HWND hwnd = HwndOf(control);
    if (!hwnd) return;
    RECT client;
    GetClientRect(hwnd, &client);
    // A client rectangle starts at 0, 0, so half its right and bottom is the centre: 80 by 24 is
    // clicked at 40, 12.
    Click(hwnd, client.right / 2, client.bottom / 2);
}

void ClickControlAt(TControl* control, int x, int y) {
    // The position is given for 96 dpi: at 144 dpi, 10, 20 is clicked at 15, 30.
    if (HWND hwnd = HwndOf(control)) Click(hwnd, win32::Scaled(x), win32::Scaled(y));
}

// Tests the condition before each wait, so one that already holds returns at once without pumping.
// Gives up after five seconds; the unsigned difference stays right when the tick count wraps to 0.
bool WaitFor(const std::function<bool()>& condition) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > 5000) return false;
        Pump();
        Sleep(5);
    }
    return true;
}

bool ActivateForm(TForm* form) {
    HWND hwnd = HwndOf(form);
    if (!hwnd) return false;
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    return WaitFor([hwnd] { return GetActiveWindow() == hwnd; });
}

void ActOnWindow(TForm* form, WindowAction action) {
    HWND hwnd = HwndOf(form);
    if (!hwnd) return;
    PostMessageW(hwnd, WM_SYSCOMMAND, action == WindowAction::Close ? SC_CLOSE : SC_MINIMIZE, 0);
    Pump();
}

void DragWindowTo(TForm* form, int x, int y) {
    // Screen pixels, taken as they are and not scaled by the dpi.
    if (HWND hwnd = HwndOf(form)) SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect WindowFrame(const TForm* form) {
    RECT frame{};
    if (HWND hwnd = HwndOf(form)) GetWindowRect(hwnd, &frame);
    return TRect{frame.left, frame.top, frame.right, frame.bottom};
}

TRect ScreenBounds() {
    return TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool UserCanResize(const TForm* form) {
    HWND hwnd = HwndOf(form);
    return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_THICKFRAME);
}

std::string NativeText(const TControl* control) {
    HWND hwnd = HwndOf(control);
    if (!hwnd) return {};
    // One more than the length, for the terminating zero; the text is then cut to the count really
    // copied, as the reported length may be larger.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return win32::Utf8OfWide(text);
}

void TypeNativeText(TControl* control, const std::string& utf8) {
    if (HWND hwnd = HwndOf(control)) SetWindowTextW(hwnd, win32::Wide(utf8).c_str());
}

std::string NativeToolTip(const TControl* control) {
    if (!control) return {};
    const ControlImpl& impl = control->Impl();
    if (!impl.toolTip) return {};
    wchar_t text[1024] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    // The tooltip finds its tool by hwnd and uId together, so both must be as they were when the
    // tool was added.
    tool.hwnd = impl.hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(impl.hwnd);
    tool.lpszText = text;
    SendMessageW(impl.toolTip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return win32::Utf8OfWide(text);
}

ShownFont NativeFont(const TControl* control) {
    ShownFont shown;
    HWND hwnd = HwndOf(control);
    if (!hwnd) return shown;
    auto* font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    LOGFONTW log{};
    // A control that reports no font leaves the family and size at their defaults.
    if (font && GetObjectW(font, sizeof log, &log)) {
        shown.Family = win32::Utf8OfWide(log.lfFaceName);
        // A negative height gives the character height in pixels, so -16 is shown as 16.
        shown.PixelSize = log.lfHeight < 0 ? -log.lfHeight : log.lfHeight;
    }
    const TColor colour = control->ShownTextColor();
    // clWindowText stands for a system setting, so it is resolved to the current colour; others
    // pass unchanged.
    shown.Color = colour == clWindowText ? static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT)) : colour;
    return shown;
}

// Only the setting: the system's colours are every program's, and Wine
// keeps no high-contrast setting of its own.
void SetHighContrastScheme(bool on) {
    // Switching off removes the override rather than forcing the setting to false.
    win32::SetHighContrastOverride(on ? std::optional<bool>(true) : std::nullopt);
}

bool AcceptsTyping(const TComboBox* combo) {
    HWND hwnd = HwndOf(combo);
    // The low two bits hold the combo box's kind as a number, not as flags: CBS_DROPDOWNLIST is 3
    // and contains CBS_DROPDOWN's 2, so they are compared whole.
    return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & 3) == CBS_DROPDOWN;
}

void SetForeignClipboardText(const std::string& utf8) {
    const std::wstring wide = win32::Wide(utf8);
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // Room for the terminating zero that CF_UNICODETEXT requires: three characters take 8 bytes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (memory) {
        memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        // Once the call succeeds the system owns the block; it is freed here only on failure.
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

std::string ForeignClipboardText() {
    if (!OpenClipboard(nullptr)) return {};
    std::wstring wide;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Takes the whole block, which may be larger than the text; the zeros at its end are
            // removed below, while any inside the text remain.
            wide.assign(text, GlobalSize(data) / sizeof(wchar_t));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    // The system's block ends with its zero character.
    if (!wide.empty() && wide.back() == L'\0') wide.pop_back();
    while (!wide.empty() && wide.back() == L'\0') wide.pop_back();
    return win32::Utf8OfWide(wide);
}

// Call this before opening the menu, as the opening call may not return until the menu closes. The
// act runs about 100 ms later, once a loop dispatches the timer.
void WhileMenuOpens(std::function<WORD(const OpenMenu* menu)> act) {
    pendingMenuAct = std::move(act);
    SetTimer(nullptr, 0, 100, &MenuTimer);
}

}  // namespace vcl::testing
