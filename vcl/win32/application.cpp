#include "vcl/win_types.h"  // <windows.h> before the other system headers
#include <commctrl.h>

#include <memory>

#include "vcl/application.h"
#include "vcl/button.h"
#include "vcl/form.h"
#include "vcl/native/application.h"
#include "vcl/native/button.h"
#include "vcl/native/form.h"
#include "vcl/native/notify_icon.h"
#include "vcl/win32/control_impl.h"

namespace vcl {

namespace {

HWND applicationWindow = nullptr;
HWND parkingWindow = nullptr;
bool initialized = false;

struct QueuedCall {
    const ControlImpl* context;  // null: always runs
    std::function<void()> call;
};

void RegisterClasses() {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = &win32::FormProc;
    form.hInstance = GetModuleHandleW(nullptr);
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = win32::FormClassName;
    form.hIcon = LoadIconW(form.hInstance, L"MAINICON");
    RegisterClassExW(&form);
    WNDCLASSEXW application = form;
    application.lpfnWndProc = &win32::ApplicationProc;
    application.lpszClassName = win32::ApplicationClassName;
    RegisterClassExW(&application);
}

// Keys the form handles as a dialog does; true when the message was used.
bool DialogKey(MSG& message) {
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    ControlImpl* form = win32::ImplOf(root);
    if (!form || form->kind != NativeKind::Form) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // A focused push button takes Enter; elsewhere it presses the
        // default button. An open list closes first.
        HWND focus = GetFocus();
        ControlImpl* focused = win32::ImplOf(focus);
        if (!focused) focused = win32::ImplOf(GetParent(focus));  // a combo box's edit
        if (focused && focused->kind == NativeKind::ComboBox &&
            SendMessageW(focused->hwnd, CB_GETDROPPEDSTATE, 0, 0))
            return false;
        if (focused && focused->kind == NativeKind::Button) {
            events::ButtonClicked(static_cast<TButton*>(focused->control));
            return true;
        }
        events::EnterPressed(static_cast<TForm*>(form->control));
        return true;
    }
    return IsDialogMessageW(root, &message) != FALSE;
}

void Handle(MSG& message) {
    if (DialogKey(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

namespace win32 {

HWND ApplicationHandle() { return applicationWindow; }

void PostToLoop(std::function<void()> call) {
    auto* queued = new QueuedCall{nullptr, std::move(call)};
    if (!PostMessageW(ParkingWindow(), WM_QUEUEDCALL, 0, reinterpret_cast<LPARAM>(queued))) delete queued;
}

HWND ParkingWindow() {
    if (!parkingWindow)
        parkingWindow = CreateWindowExW(0, ApplicationClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    return parkingWindow;
}

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QUEUEDCALL) {
        std::unique_ptr<QueuedCall> queued(reinterpret_cast<QueuedCall*>(lParam));
        if (queued && (!queued->context || Alive(queued->context))) queued->call();
        return 0;
    }
    if (HandleChildNotification(msg, wParam, lParam)) return 0;
    // A restarted Explorer has forgotten every icon and says so to every
    // top-level window: without its icon again, a hidden window is lost.
    static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    if (hwnd == applicationWindow && taskbarCreated && msg == taskbarCreated) {
        events::NotifyAreaRecreated();
        return 0;
    }
    if (hwnd == applicationWindow && msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE && Application &&
        Application->MainForm()) {
        // The taskbar entry's close is the main window's.
        PostMessageW(Application->MainForm()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (hwnd == applicationWindow && msg == WM_ENDSESSION) {
        // Asked first (WM_QUERYENDSESSION, answered yes by the default
        // handler) once any add under way was done: the session now ends.
        if (wParam) events::SessionEnding();
        return 0;
    }
    if (hwnd == applicationWindow && msg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && Application &&
        Application->MainForm() && Application->MainForm()->Showing()) {
        // The entry's window passes the input on to the main window.
        SetFocus(Application->MainForm()->Handle());
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace win32

namespace native {

void Initialize() {
    if (initialized) return;
    initialized = true;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterClasses();
}

bool Initialized() { return initialized; }

HWND NewApplicationWindow() {
    if (!applicationWindow) {
        // The window that carries the taskbar entry: no area of its own.
        const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
        applicationWindow =
            CreateWindowExW(0, win32::ApplicationClassName, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            x, y, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    return applicationWindow;
}

HICON LoadMainIcon() {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    if (!icon) icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    if (applicationWindow) {
        SendMessageW(applicationWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(applicationWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    return icon;
}

void RunLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) Handle(message);
}

void QuitLoop() {
    PostQuitMessage(0);
}

// No signal reaches a window program on Windows: the session's end comes as
// WM_ENDSESSION.
void WakeLoopFromSignal() noexcept {}

void ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Still the loop's to see.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        Handle(message);
    }
}

void ClosePopups() {
    EndMenu();
}

void Release() {
    if (applicationWindow) DestroyWindow(applicationWindow);
    if (parkingWindow) DestroyWindow(parkingWindow);
    applicationWindow = parkingWindow = nullptr;
}

void PostToLoop(std::function<void()> call) {
    win32::PostToLoop(std::move(call));
}

void QueueCall(ControlImpl& context, std::function<void()> call) {
    auto* queued = new QueuedCall{&context, std::move(call)};
    if (!PostMessageW(win32::ParkingWindow(), win32::WM_QUEUEDCALL, 0, reinterpret_cast<LPARAM>(queued)))
        delete queued;
}

}  // namespace native
}  // namespace vcl
