// The Windows floor: a native Win32 tray program with zarbel's controls in
// its window. On the icon's left button (callback WM_USER + 1, icon 1 of
// the main window, as zarbel) it reads the clipboard's text into the two
// upper fields and shows the window; "/m" shows it at once. Built with
// ZARBEL_FLOOR_JAPANESE, its labels are zarbel's Japanese ones in zarbel's
// face, "ＭＳ Ｐゴシック" at 9 points, as zarbel shows them. Built with
// ZARBEL_FLOOR_OWNED too, it clicks in zarbel's order: its window is owned
// by a window of no size that carries the taskbar entry; the click shows
// that one first, then puts the clipboard into the fields, then centres
// the window the first time and shows it.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

constexpr UINT WM_ICONNOTIFY = WM_USER + 1;
HWND nameField, urlField;
HWND owner;  // the taskbar entry's window, when ZARBEL_FLOOR_OWNED

#ifdef ZARBEL_FLOOR_JAPANESE
#define LABEL(ascii, japanese) japanese
HFONT face;
HFONT Face() {
    if (!face)
        face = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
    return face;
}
#else
#define LABEL(ascii, japanese) ascii
HFONT Face() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}
#endif

HWND Child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w, int h) {
    HWND child = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Face()), FALSE);
    return child;
}

void Build(HWND window) {
    Child(window, L"BUTTON", LABEL(L"site", L"サイト情報"), BS_GROUPBOX, 8, 8, 265, 129);
    Child(window, L"STATIC", LABEL(L"name", L"サイトの名前 :"), 0, 16, 32, 76, 16);
    nameField = Child(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 16, 48, 241, 20);
    Child(window, L"STATIC", LABEL(L"URL", L"URL (クリップボードの内容) :"), 0, 16, 76, 150, 16);
    urlField = Child(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 16, 93, 241, 20);
    Child(window, L"STATIC", LABEL(L"data file", L"追加するデータファイル :"), 0, 16, 152, 130, 16);
    HWND files = Child(window, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_TABSTOP, 24, 168, 249, 200);
    SendMessageW(files, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"zarbel.dat"));
    SendMessageW(files, CB_SETCURSEL, 0, 0);
    Child(window, L"BUTTON", LABEL(L"cut", L"切り出し設定"), BS_GROUPBOX, 16, 200, 257, 121);
    Child(window, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_TABSTOP, 40, 237, 217, 200);
    Child(window, L"BUTTON", LABEL(L"template", L"テンプレートファイル指定 :"), BS_AUTORADIOBUTTON | WS_TABSTOP, 24, 216, 169, 17);
    Child(window, L"BUTTON", LABEL(L"range", L"切り出し範囲指定 :"), BS_AUTORADIOBUTTON, 24, 264, 153, 17);
    Child(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 285, 97, 20);
    Child(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 160, 285, 97, 20);
    Child(window, L"STATIC", LABEL(L"~", L"～"), 0, 144, 288, 16, 16);
    Child(window, L"BUTTON", LABEL(L"reset", L"初期化(&I)"), WS_TABSTOP, 24, 328, 73, 25);
    Child(window, L"BUTTON", LABEL(L"add", L"追加(&O)"), WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 328, 73, 25);
    Child(window, L"BUTTON", LABEL(L"exit", L"終了(&X)"), WS_TABSTOP, 200, 328, 73, 25);
}

void ShowClipboard(HWND window) {
    if (owner) ShowWindow(owner, SW_SHOW);
    if (OpenClipboard(window)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                SetWindowTextW(nameField, text);
                SetWindowTextW(urlField, text);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    static bool centred = false;
    if (owner && !centred) {
        centred = true;
        RECT frame;
        GetWindowRect(window, &frame);
        SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(nameField);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ICONNOTIFY:
            if (lParam == WM_LBUTTONDOWN) ShowClipboard(window);
            return 0;
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"ZarbelFloor";
    RegisterClassW(&windowClass);
#ifdef ZARBEL_FLOOR_OWNED
    owner = CreateWindowExW(0, L"ZarbelFloor", L"floor", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                            nullptr, instance, nullptr);
#endif
    HWND window = CreateWindowExW(0, L"ZarbelFloor", L"floor window", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 288, 388, owner, nullptr, instance, nullptr);
    Build(window);

    NOTIFYICONDATAW icon{};
    icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
    icon.hWnd = window;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    icon.uCallbackMessage = WM_ICONNOTIFY;
    icon.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
    std::wcscpy(icon.szTip, L"floor");
    Shell_NotifyIconW(NIM_ADD, &icon);
    if (std::wcscmp(commandLine, L"/m") == 0) {
        if (owner) ShowWindow(owner, SW_SHOWNOACTIVATE);
        ShowWindow(window, SW_SHOW);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Shell_NotifyIconW(NIM_DELETE, &icon);
    return 0;
}
