#include <algorithm>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/native/form.h"
#include "vcl/win32/control_impl.h"

namespace vcl {

namespace {

TForm* FormOf(HWND hwnd) {
    ControlImpl* impl = win32::ImplOf(hwnd);
    return impl && impl->kind == NativeKind::Form ? static_cast<TForm*>(impl->control) : nullptr;
}

// The messages the form's message map sees: the system commands, closing,
// and the program's own (WM_USER and up, registered ones).
bool ForMessageMap(UINT msg) {
    return msg == WM_SYSCOMMAND || msg == WM_CLOSE || (msg >= WM_USER && msg < 0x8000) || msg >= 0xC000;
}

RECT OuterRect(HWND hwnd, int clientWidth, int clientHeight) {
    RECT rect{0, 0, win32::Scaled(clientWidth), win32::Scaled(clientHeight)};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    return rect;
}

void ApplyStyle(ControlImpl& form, LONG_PTR add, LONG_PTR remove) {
    const LONG_PTR was = GetWindowLongPtrW(form.hwnd, GWL_STYLE);
    const LONG_PTR style = (was | add) & ~remove;
    if (style == was) return;  // a frame changed is a round of messages
    SetWindowLongPtrW(form.hwnd, GWL_STYLE, style);
    // The frame changes size; the client area keeps its own.
    const RECT outer = OuterRect(form.hwnd, form.control->Width(), form.control->Height());
    SetWindowPos(form.hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A message box of the program: shown, taking input, owned by the
// application's window and none of the program's forms.
BOOL CALLBACK BringBoxToFront(HWND hwnd, LPARAM owner) {
    if (GetWindow(hwnd, GW_OWNER) != reinterpret_cast<HWND>(owner) || !IsWindowVisible(hwnd) ||
        !IsWindowEnabled(hwnd) || win32::ImplOf(hwnd))
        return TRUE;
    SetForegroundWindow(hwnd);
    BringWindowToTop(hwnd);
    return FALSE;
}

}  // namespace

namespace win32 {

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TForm* form = FormOf(hwnd);
    if (!form) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_COMMAND:
            if (HandleChildNotification(msg, wParam, lParam)) return 0;
            // IDOK and IDCANCEL from the dialog keys: Enter is handled in
            // the loop, and Escape does not close the window.
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            LRESULT colours = 0;
            if (ChildColours(msg, wParam, lParam, colours)) return colours;
            break;
        }
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                ControlImpl& impl = form->Impl();
                if (impl.minimisingByProgram) return DefWindowProcW(hwnd, msg, wParam, lParam);
            }
            break;
        case WM_SHOWWINDOW:
            // From ShowWindow, not from an owner's minimise.
            if (lParam == 0) events::ShownBySystem(form, wParam != 0);
            break;
        case WM_ACTIVATE:
            // Activated, the form gives the focus to its active control, not
            // to its own window, where a plain letter would be an access key.
            if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam)) break;
            events::FormActivated(form);
            return 0;
        case WM_SETFOCUS:
            events::FormActivated(form);
            return 0;
        case WM_CLOSE:
            // The title bar's close reaches the form as its system command.
            events::CloseRequested(form);
            return 0;
        default: break;
    }
    if (!ForMessageMap(msg)) return DefWindowProcW(hwnd, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    Guarded(form, [form, &message] { form->Dispatch(message); });
    return message.Result;
}

}  // namespace win32

namespace native {

void SetClientSize(ControlImpl& form, int width, int height) {
    if (!form.hwnd) return;
    const RECT outer = OuterRect(form.hwnd, width, height);
    SetWindowPos(form.hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetResizable(ControlImpl& form, bool resizable) {
    if (!form.hwnd) return;
    if (resizable)
        ApplyStyle(form, WS_THICKFRAME, 0);
    else
        ApplyStyle(form, 0, WS_THICKFRAME);
}

void SetBorderIcons(ControlImpl& form, unsigned icons) {
    if (!form.hwnd) return;
    LONG_PTR add = 0, remove = 0;
    (icons & biSystemMenu ? add : remove) |= WS_SYSMENU;
    (icons & biMinimize ? add : remove) |= WS_MINIMIZEBOX;
    (icons & biMaximize ? add : remove) |= WS_MAXIMIZEBOX;
    ApplyStyle(form, add, remove);
}

void ShowForm(ControlImpl& form, const std::string& taskbarText) {
    if (!form.hwnd) return;
    HWND application = win32::ApplicationHandle();
    if (application) {
        SetWindowTextW(application, win32::WideOfCp932(taskbarText).c_str());
        if (!form.shownOnce && !IsWindowVisible(application)) ShowWindow(application, SW_SHOWNOACTIVATE);
    }
    form.shownOnce = true;
    // Hidden while minimised, it comes back normal.
    ShowWindow(form.hwnd, IsIconic(form.hwnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(form.hwnd);
}

void BringToFront(ControlImpl& form) {
    if (!form.hwnd) return;
    if (IsIconic(form.hwnd)) ShowWindow(form.hwnd, SW_RESTORE);
    SetForegroundWindow(form.hwnd);
    BringWindowToTop(form.hwnd);
    // Kept still by an open message box: the box comes over it.
    if (!IsWindowEnabled(form.hwnd)) {
        const auto owner = reinterpret_cast<LPARAM>(GetWindow(form.hwnd, GW_OWNER));
        EnumThreadWindows(GetCurrentThreadId(), &BringBoxToFront, owner);
    }
}

void CentreOnScreen(ControlImpl& form) {
    if (!form.hwnd) return;
    RECT frame;
    GetWindowRect(form.hwnd, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(form.hwnd, nullptr, std::max(0, (screenWidth - width) / 2), std::max(0, (screenHeight - height) / 2),
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HideForm(ControlImpl& form) {
    if (!form.hwnd) return;
    ShowWindow(form.hwnd, SW_HIDE);
    // Shown again, it comes back normal, at the place it had.
    if (IsIconic(form.hwnd)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(form.hwnd, &placement);
        placement.showCmd = SW_HIDE;
        placement.flags = 0;
        SetWindowPlacement(form.hwnd, &placement);
    }
}

bool Minimized(const ControlImpl& form) {
    return form.hwnd && IsIconic(form.hwnd);
}

void MinimizeForm(ControlImpl& form) {
    if (!form.hwnd || IsIconic(form.hwnd)) return;
    form.minimisingByProgram = true;
    ShowWindow(form.hwnd, SW_MINIMIZE);
    form.minimisingByProgram = false;
}

void RestoreForm(ControlImpl& form) {
    if (form.hwnd) ShowWindow(form.hwnd, SW_RESTORE);
}

TPoint WindowOrigin(const ControlImpl& form) {
    TPoint point{0, 0};
    if (!form.hwnd) return point;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    RECT frame;
    if (IsIconic(form.hwnd) && GetWindowPlacement(form.hwnd, &placement))
        frame = placement.rcNormalPosition;
    else
        GetWindowRect(form.hwnd, &frame);
    point.x = frame.left;
    point.y = frame.top;
    return point;
}

TWinControl* FocusedControl(const ControlImpl& form) {
    if (!form.hwnd) return nullptr;
    HWND focus = GetFocus();
    if (!IsChild(form.hwnd, focus)) return nullptr;  // in another window
    for (HWND at = focus; at && at != form.hwnd; at = GetParent(at))
        if (ControlImpl* impl = win32::ImplOf(at)) return dynamic_cast<TWinControl*>(impl->control);
    return nullptr;
}

TForm* ActiveForm() {
    return FormOf(GetActiveWindow());
}

void ActivateForm(ControlImpl& form) {
    if (form.hwnd) SetActiveWindow(form.hwnd);
}

void SetTakesInput(ControlImpl& form, bool takes) {
    if (form.hwnd) EnableWindow(form.hwnd, takes);
}

}  // namespace native
}  // namespace vcl
