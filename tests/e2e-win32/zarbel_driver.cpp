// Drives the real zarbel.exe from outside, as the notification area and a
// person would: window messages, the clipboard and the keyboard's access
// keys, then the data file's bytes and the process's exit status.
//
//   zarbel_driver <zarbel.exe> <folder> session      the window, add, reset, minimise, menu exit
//   zarbel_driver <zarbel.exe> <folder> companion    the menu's companion launch
//   zarbel_driver <zarbel.exe> <folder> keys         the keyboard: Tab, Enter, Escape, access keys, Alt+X
//   zarbel_driver <zarbel.exe> <folder> close        the title bar's close through Alt+F4
//   zarbel_driver <zarbel.exe> <folder> focus        the focus after a box, a return, a tray click; a box's hold
//   zarbel_driver <zarbel.exe> <folder> endsession   the desktop session's end
//   zarbel_driver <zarbel.exe> <folder> dpi          the layout at 144 dots per inch
//   zarbel_driver <zarbel.exe> <folder> first-run [ARGUMENTS]
//                                                    as a shortcut starts it: the clipboard's
//                                                    proposal added at once, then the menu's exit
//
// Every way out ends with exit status 0 and the icon gone from the
// notification area. The driver reads and gives texts in code page 932 by
// name and paths in UTF-8, through the wide calls, so that it checks the
// same under any ANSI code page.

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT WM_ICONNOTIFY = WM_USER + 1;
constexpr const char* MainCaption = "Zarbel! version 1.2";
int failures = 0;

void Check(bool condition, const char* what) {
    std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
    if (!condition) ++failures;
}

template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 10000) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition()) return true;
        Sleep(20);
    }
    return condition();
}

std::wstring WideOf(UINT codePage, const std::string& text) {
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string NarrowOf(UINT codePage, const wchar_t* wide) {
    char text[2048] = {};
    WideCharToMultiByte(codePage, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// In code page 932, as the program holds it.
std::string TextOf(HWND hwnd) {
    wchar_t text[1024] = {};
    SendMessageW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return NarrowOf(932, text);
}

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(WideOf(CP_UTF8, path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Search {
    DWORD process;
    std::string caption;  // empty: any
    std::string className;
    HWND found = nullptr;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != search->process) return TRUE;
    if (!search->className.empty() && ClassOf(hwnd) != search->className) return TRUE;
    if (!search->caption.empty() && TextOf(hwnd) != search->caption) return TRUE;
    if (search->caption.empty() && !IsWindowVisible(hwnd)) return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND FindWindowOf(DWORD process, const std::string& caption, const std::string& className = "") {
    Search search{process, caption, className};
    EnumWindows(&FindTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Controls {
    std::vector<HWND> edits, combos, buttons, statics, radios, groups;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lParam) {
    auto* controls = reinterpret_cast<Controls*>(lParam);
    const std::string name = ClassOf(hwnd);
    if (name == "Edit" || name == "EDIT") {
        if (ClassOf(GetParent(hwnd)) != "ComboBox" && ClassOf(GetParent(hwnd)) != "COMBOBOX")
            controls->edits.push_back(hwnd);
    } else if (name == "ComboBox" || name == "COMBOBOX") {
        controls->combos.push_back(hwnd);
    } else if (name == "Button" || name == "BUTTON") {
        const LONG_PTR type = GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_AUTORADIOBUTTON)
            controls->radios.push_back(hwnd);
        else if (type == BS_GROUPBOX)
            controls->groups.push_back(hwnd);
        else
            controls->buttons.push_back(hwnd);
    } else if (name == "Static" || name == "STATIC") {
        controls->statics.push_back(hwnd);
    }
    return TRUE;
}

// Top to bottom, then left to right, as the window shows them.
void SortByPlace(std::vector<HWND>& windows) {
    std::sort(windows.begin(), windows.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
}

Controls ControlsOf(HWND window) {
    Controls controls;
    EnumChildWindows(window, &Collect, reinterpret_cast<LPARAM>(&controls));
    SortByPlace(controls.edits);
    SortByPlace(controls.combos);
    SortByPlace(controls.radios);
    SortByPlace(controls.groups);
    return controls;
}

HWND ButtonWithKey(const Controls& controls, const char* key) {
    for (HWND button : controls.buttons)
        if (TextOf(button).find(key) != std::string::npos) return button;
    return nullptr;
}

// Code page 932 text, put as a browser puts it: Unicode.
bool SetClipboardBytes(const std::string& bytes) {
    if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; })) return false;
    EmptyClipboard();
    const std::wstring wide = WideOf(932, bytes);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return true;
}

std::string ComboSelection(HWND combo) {
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0) return "(none)";
    // Read wide: Wine hands another process's list text to an ANSI caller
    // in UTF-16.
    wchar_t wide[512] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide));
    char text[1024] = {};
    WideCharToMultiByte(932, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

struct Program {
    PROCESS_INFORMATION info{};
    HWND main = nullptr;
};

// Whether the program's icon is in the notification area: the tray accepts a
// change only to an icon it holds. Wine's tray drops the icons of a gone
// window by itself, but only a while later: asked at once after the exit,
// it still holds an icon that the program did not delete.
bool IconPresent(HWND main) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = main;
    data.uID = 1;
    data.uFlags = 0;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

Program Start(const std::string& exe, const std::string& folder, const std::string& arguments = "") {
    Program program;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + WideOf(CP_UTF8, exe) + L"\"" + (arguments.empty() ? L"" : L" " + WideOf(CP_UTF8, arguments));
    if (!CreateProcessW(WideOf(CP_UTF8, exe).c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        WideOf(CP_UTF8, folder).c_str(), &startup, &program.info)) {
        Check(false, "zarbel.exe starts");
        return program;
    }
    WaitFor([&] { return (program.main = FindWindowOf(program.info.dwProcessId, MainCaption)) != nullptr; });
    Check(program.main != nullptr, "the main window is found by its caption in the started process");
    if (program.main)
        Check(WaitFor([&] { return IconPresent(program.main); }), "the icon is in the notification area");
    return program;
}

void IconClick(const Program& program, UINT mouse) {
    PostMessageA(program.main, WM_ICONNOTIFY, 1, static_cast<LPARAM>(mouse));
}

// Opens the icon's menu and presses the key in it; false when none opened.
bool ChooseFromMenu(const Program& program, WPARAM key) {
    IconClick(program, WM_RBUTTONDOWN);
    HWND menu = nullptr;
    WaitFor([&] { return (menu = FindWindowOf(program.info.dwProcessId, "", "#32768")) != nullptr; });
    if (!menu) return false;
    if (key == VK_ESCAPE)
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    else
        PostMessageA(menu, WM_CHAR, key, 0);
    return WaitFor([&] { return !IsWindowVisible(menu); });
}

// The program's end after a way out: exit status 0, and its icon gone.
void CheckWayOut(const Program& program, const std::string& way) {
    const bool ended = WaitForSingleObject(program.info.hProcess, 15000) == WAIT_OBJECT_0;
    const bool iconGone = ended && !IconPresent(program.main);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(program.info.hProcess, &code);
    CloseHandle(program.info.hProcess);
    CloseHandle(program.info.hThread);
    Check(ended && code == 0, (way + ": the program ends with exit status 0").c_str());
    Check(iconGone, (way + ": the icon is gone from the notification area").c_str());
}

HWND WaitForMessageBox(DWORD process) {
    HWND box = nullptr;
    WaitFor([&] { return (box = FindWindowOf(process, "", "#32770")) != nullptr; });
    return box;
}

std::string MessageBoxText(HWND box) {
    std::string all;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "Static" || ClassOf(child) == "STATIC") all += TextOf(child);
    return all;
}

void Session(const std::string& exe, const std::string& folder) {
    const std::string dataFile = folder + "\\zarbel.dat";
    Program program = Start(exe, folder);
    if (!program.main) return;
    Check(!IsWindowVisible(program.main), "started without /m, the window waits hidden");

    // "http://example.jp/テスト" in code page 932.
    const std::string url = "http://example.jp/\x83\x65\x83\x58\x83\x67";
    Check(SetClipboardBytes(url), "the clipboard takes CF_TEXT");
    IconClick(program, WM_LBUTTONDOWN);
    Check(WaitFor([&] { return IsWindowVisible(program.main) != FALSE; }), "the icon's left button shows the window");
    Controls controls = ControlsOf(program.main);
    Check(controls.edits.size() == 4 && controls.combos.size() == 2, "four edit fields and two lists");
    if (controls.edits.size() != 4 || controls.combos.size() != 2) return;
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(program.info.hProcess, &memory, sizeof memory))
        std::printf("working set with the window shown: %zu KiB (peak %zu KiB)\n", memory.WorkingSetSize / 1024,
                    memory.PeakWorkingSetSize / 1024);
    const std::string siteName = TextOf(controls.edits[0]);
    Check(TextOf(controls.edits[1]) == url, "the URL field holds the clipboard's text");
    Check(!siteName.empty() && siteName != url && siteName.find("example.jp") != std::string::npos,
          "the site-name field holds the name derived from it");
    const std::string dataChoice = ComboSelection(controls.combos[0]);
    const std::string templateChoice = ComboSelection(controls.combos[1]);
    std::printf("lists: %s, %s\n", dataChoice.c_str(), templateChoice.c_str());
    Check(dataChoice == "zarbel.dat", "the data-file list chooses zarbel.dat");
    Check(templateChoice == "default.tpl", "the template list chooses default.tpl");

    const std::string before = ReadFile(dataFile);
    HWND add = ButtonWithKey(controls, "(&O)");
    Check(add != nullptr, "the add button is found by its access key");
    // "追加(&O)": the labels are the program's own texts, whatever the code page.
    Check(add && TextOf(add) == "\x92\xC7\x89\xC1(&O)", "the add button reads 追加(&O)");
    PostMessageA(add, BM_CLICK, 0, 0);
    Check(WaitFor([&] { return !IsWindowVisible(program.main); }), "a successful add hides the window");
    const std::string after = ReadFile(dataFile);
    Check(after.size() > before.size() && after.compare(0, before.size(), before) == 0,
          "the add appends to zarbel.dat and keeps what was there");
    const std::string added = after.substr(std::min(before.size(), after.size()));
    Check(added.find(url) != std::string::npos && added.find(siteName) != std::string::npos,
          "the entry holds the URL and the site name as code page 932 bytes");
    Check(added.size() >= 2 && added.compare(added.size() - 2, 2, "\r\n") == 0 &&
              added.find('\n') == added.find("\r\n") + 1,
          "the entry's lines end in CR LF");

    // An empty site name: the add refuses and says so in a box owned by the program.
    IconClick(program, WM_LBUTTONDOWN);
    WaitFor([&] { return IsWindowVisible(program.main) != FALSE; });
    SendMessageA(controls.edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    PostMessageA(add, BM_CLICK, 0, 0);
    HWND box = WaitForMessageBox(program.info.dwProcessId);
    Check(box != nullptr, "an empty site name brings a message box");
    if (box) {
        // "サイト名が入力されていません.", under the system's own title.
        Check(MessageBoxText(box) == "\x83T\x83\x43\x83g\x96\xBC\x82\xAA\x93\xFC\x97\xCD\x82\xB3\x82\xEA\x82\xC4\x82"
                                     "\xA2\x82\xDC\x82\xB9\x82\xF1.",
              "the box says why");
        const std::string title = TextOf(box);
        std::printf("the box's title: %s\n", NarrowOf(CP_UTF8, WideOf(932, title).c_str()).c_str());
        Check(title == "\x83G\x83\x89\x81[" || title == "Error", "a box without a caption has the system's title");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        Check(WaitFor([&] { return !IsWindow(box); }), "OK closes the box");
    }
    Check(ReadFile(dataFile) == after, "the refused add leaves zarbel.dat as it was");
    Check(IsWindowVisible(program.main) != FALSE, "the window stays for the user to mend the name");

    // The reset button: zarbel.dat back to its header; an information box.
    HWND reset = ButtonWithKey(controls, "(&I)");
    Check(reset != nullptr, "the reset button is found by its access key");
    PostMessageA(reset, BM_CLICK, 0, 0);
    box = WaitForMessageBox(program.info.dwProcessId);
    Check(box != nullptr, "the reset says it is done");
    if (box) {
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        WaitFor([&] { return !IsWindow(box); });
    }
    const std::string header = ReadFile(dataFile);
    Check(!header.empty() && header.size() < after.size() && after.compare(0, header.size(), header) == 0,
          "reset leaves the header alone in zarbel.dat");

    // Minimising goes to the icon; shown again, the window is where it was.
    RECT shown;
    GetWindowRect(program.main, &shown);
    PostMessageA(program.main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Check(WaitFor([&] { return !IsWindowVisible(program.main); }), "minimising hides the window to the icon");
    IconClick(program, WM_LBUTTONDOWN);
    Check(WaitFor([&] { return IsWindowVisible(program.main) && !IsIconic(program.main); }),
          "the icon brings it back, not minimised");
    RECT again;
    GetWindowRect(program.main, &again);
    Check(again.left == shown.left && again.top == shown.top && again.right == shown.right,
          "it comes back at the same place");

    // The menu: Escape closes it without a choice; its exit item by its key.
    Check(ChooseFromMenu(program, VK_ESCAPE), "the icon's right button opens the menu; Escape closes it");
    Sleep(200);
    Check(WaitForSingleObject(program.info.hProcess, 0) == WAIT_TIMEOUT, "the program runs on");
    Check(ChooseFromMenu(program, 'x'), "the menu's exit item is chosen by its access key X");
    CheckWayOut(program, "the menu's exit item");
}

void Companion(const std::string& exe, const std::string& folder) {
    Program program = Start(exe, folder);
    if (!program.main) return;
    Check(ChooseFromMenu(program, 'p'), "the menu's companion item is chosen by its access key P");
    CheckWayOut(program, "the companion launch");
}

// Keys as the keyboard gives them, to the window in front.
void Press(const Program& program, WORD key, bool alt = false, bool shift = false) {
    SetForegroundWindow(program.main);
    WaitFor([&] { return GetForegroundWindow() == program.main; }, 2000);
    const BYTE held = alt ? VK_MENU : shift ? VK_SHIFT : 0;
    if (held) keybd_event(held, 0, 0, 0);
    keybd_event(static_cast<BYTE>(key), 0, 0, 0);
    keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
    if (held) keybd_event(held, 0, KEYEVENTF_KEYUP, 0);
}

HWND FocusOf(const Program& program) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(program.main, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

bool WholeTextSelected(HWND edit) {
    const LRESULT selection = SendMessageA(edit, EM_GETSEL, 0, 0);
    // Another process's text: asked of the window, not of the system.
    const int length = static_cast<int>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
    return length > 0 && LOWORD(selection) == 0 && HIWORD(selection) == length;
}

// Shown from the icon, with the clipboard's URL in the fields and the focus
// in the site name.
bool ShowFromIcon(const Program& program, const Controls& controls) {
    IconClick(program, WM_LBUTTONDOWN);
    return WaitFor([&] { return IsWindowVisible(program.main) && FocusOf(program) == controls.edits[0]; });
}

HWND WaitForBox(const Program& program, const char* what) {
    HWND box = WaitForMessageBox(program.info.dwProcessId);
    Check(box != nullptr, what);
    if (box) {
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        WaitFor([&] { return !IsWindow(box); });
    }
    return box;
}

void Keys(const std::string& exe, const std::string& folder) {
    const std::string dataFile = folder + "\\zarbel.dat";
    Program program = Start(exe, folder);
    if (!program.main) return;
    Check(SetClipboardBytes("http://example.jp/keys"), "the clipboard takes CF_TEXT");
    IconClick(program, WM_LBUTTONDOWN);
    WaitFor([&] { return IsWindowVisible(program.main) != FALSE; });
    const Controls controls = ControlsOf(program.main);
    if (controls.edits.size() != 4 || controls.combos.size() != 2 || controls.radios.size() != 2) {
        Check(false, "four edit fields, two lists and two radio buttons");
        return;
    }
    HWND add = ButtonWithKey(controls, "(&O)"), quit = ButtonWithKey(controls, "(&X)"),
         reset = ButtonWithKey(controls, "(&I)");
    Check(WaitFor([&] { return FocusOf(program) == controls.edits[0]; }), "shown, the site name has the focus");
    Check(WholeTextSelected(controls.edits[0]), "focused by the program, the site name's text is all selected");

    // The Tab key's round, from the site name back to it.
    for (HWND marker : {controls.edits[2], controls.edits[3]})
        SendMessageA(marker, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("marker"));
    const std::vector<HWND> round{controls.edits[1], add, quit, reset, controls.combos[1], controls.radios[0],
                                  controls.edits[2], controls.edits[3], controls.combos[0], controls.edits[0]};
    bool inOrder = true, selected = true;
    for (HWND expected : round) {
        HWND before = FocusOf(program);
        Press(program, VK_TAB);
        WaitFor([&] { return FocusOf(program) != before; });
        if (FocusOf(program) != expected) {
            inOrder = false;
            std::printf("Tab went to \"%s\" (%s)\n", TextOf(FocusOf(program)).c_str(), ClassOf(FocusOf(program)).c_str());
            break;
        }
        if (ClassOf(expected) == "Edit" && !WholeTextSelected(expected)) selected = false;
    }
    Check(inOrder, "Tab visits the lists, fields, buttons and the checked radio button in the window's order");
    Check(selected, "an edit field reached by Tab has its whole text selected");
    Press(program, VK_TAB, false, true);
    Check(WaitFor([&] { return FocusOf(program) == controls.combos[0]; }),
          "Shift+Tab goes back from the site name to the data-file list");
    Press(program, VK_TAB);
    Check(WaitFor([&] { return FocusOf(program) == controls.edits[0]; }), "and Tab forward again");

    // Escape closes nothing.
    Press(program, VK_ESCAPE);
    Sleep(300);
    Check(IsWindowVisible(program.main) && !FindWindowOf(program.info.dwProcessId, "", "#32770"),
          "Escape leaves the window open");

    // Enter on a focused button presses that button, not the default one.
    const std::string before = ReadFile(dataFile);
    for (int i = 0; i < 4; ++i) {
        HWND at = FocusOf(program);
        Press(program, VK_TAB);
        WaitFor([&] { return FocusOf(program) != at; });
    }
    Check(FocusOf(program) == reset, "four Tabs from the site name reach the reset button");
    Press(program, VK_RETURN);
    WaitForBox(program, "Enter on the focused reset button presses it");
    const std::string header = ReadFile(dataFile);
    Check(header.size() < before.size() || before == header, "Enter on the reset button adds nothing");

    // Alt+I presses the reset button.
    Press(program, 'I', true);
    WaitForBox(program, "Alt+I presses the reset button");

    // Enter in an edit field presses the default button: an add.
    PostMessageA(program.main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    WaitFor([&] { return !IsWindowVisible(program.main); });
    Check(ShowFromIcon(program, controls), "shown again, the site name has the focus");
    Press(program, VK_RETURN);
    Check(WaitFor([&] { return !IsWindowVisible(program.main); }), "Enter in the site name adds, and the window hides");
    const std::string afterEnter = ReadFile(dataFile);
    Check(afterEnter.size() > header.size(), "Enter's add appends to zarbel.dat");

    // Alt+O presses the add button.
    Check(ShowFromIcon(program, controls), "the icon shows the window again");
    Press(program, 'O', true);
    Check(WaitFor([&] { return !IsWindowVisible(program.main); }), "Alt+O adds, and the window hides");
    Check(ReadFile(dataFile).size() > afterEnter.size(), "Alt+O's add appends to zarbel.dat");

    // Alt+X presses the exit button.
    Check(ShowFromIcon(program, controls), "the icon shows the window again");
    Press(program, 'X', true);
    CheckWayOut(program, "Alt+X");
}

// A key typed as the keyboard gives it, to whichever window has the focus.
void Type(WORD key) {
    keybd_event(static_cast<BYTE>(key), 0, 0, 0);
    keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
}

// A click of the left button at the middle of the window, as the mouse gives it.
void MouseClick(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

int BoxCount(DWORD process) {
    struct Count {
        DWORD process;
        int boxes = 0;
    } count{process};
    EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto* count = reinterpret_cast<Count*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == count->process && IsWindowVisible(hwnd) && ClassOf(hwnd) == "#32770") ++count->boxes;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.boxes;
}

// Another program's window, which the user clicks and leaves the program
// behind.
HWND OtherProgramWindow() {
    WNDCLASSW other{};
    other.lpfnWndProc = DefWindowProcW;
    other.hInstance = GetModuleHandleW(nullptr);
    other.lpszClassName = L"ZarbelDriverOther";
    RegisterClassW(&other);
    return CreateWindowExW(0, L"ZarbelDriverOther", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024,
                           768, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void Activate(HWND hwnd) {
    SetForegroundWindow(hwnd);
    WaitFor([&] { return GetForegroundWindow() == hwnd; });
    MSG message;  // the driver's own window wants its messages handled
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// A plain letter typed after the window got the focus back lands in the
// site name, whose whole text the return of the focus selected; it never
// presses a button by its access key (I resets zarbel.dat, X quits).
void CheckLetterLands(const Program& program, HWND siteName, WORD letter, const std::string& after,
                      const std::string& dataFile, const std::string& unchanged) {
    WaitFor([&] { return GetForegroundWindow() == program.main; });
    Type(letter);
    const std::string expected(1, static_cast<char>(std::tolower(letter)));
    Check(WaitFor([&] { return TextOf(siteName) == expected; }),
          ("a plain letter typed " + after + " lands in the site name").c_str());
    Sleep(200);  // time for a wrong key's effect to show
    Check(ReadFile(dataFile) == unchanged && WaitForSingleObject(program.info.hProcess, 0) == WAIT_TIMEOUT &&
              BoxCount(program.info.dwProcessId) == 0,
          ("the letter typed " + after + " leaves zarbel.dat byte for byte, opens no box, ends nothing").c_str());
}

void Focus(const std::string& exe, const std::string& folder) {
    const std::string dataFile = folder + "\\zarbel.dat";
    const std::string original = ReadFile(dataFile);
    Program program = Start(exe, folder);
    if (!program.main) return;
    Check(SetClipboardBytes("http://example.jp/focus"), "the clipboard takes CF_TEXT");
    IconClick(program, WM_LBUTTONDOWN);
    WaitFor([&] { return IsWindowVisible(program.main) != FALSE; });
    const Controls controls = ControlsOf(program.main);
    if (controls.edits.size() != 4) {
        Check(false, "four edit fields");
        return;
    }
    HWND siteName = controls.edits[0];
    const HWND buttons[] = {ButtonWithKey(controls, "(&O)"), ButtonWithKey(controls, "(&I)"),
                            ButtonWithKey(controls, "(&X)")};
    Check(WaitFor([&] { return FocusOf(program) == siteName; }), "shown, the site name has the focus");

    // Enter with an empty site name: the add refuses in a box.
    SendMessageA(siteName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Press(program, VK_RETURN);
    HWND box = WaitForMessageBox(program.info.dwProcessId);
    Check(box != nullptr, "Enter with an empty site name brings a box");
    if (!box) return;
    // The buttons under the box, clicked with the mouse, do nothing: no
    // second box, no reset, no end.
    SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND button : buttons) MouseClick(button);
    Sleep(500);  // time for a wrong click's effect to show
    Check(BoxCount(program.info.dwProcessId) == 1 && IsWindow(box), "clicks on the buttons open no second box");
    Check(ReadFile(dataFile) == original, "clicks on the buttons while the box is open leave zarbel.dat byte for byte");
    Check(WaitForSingleObject(program.info.hProcess, 0) == WAIT_TIMEOUT, "the exit button under the box ends nothing");
    // The icon stays the user's: its menu opens, and its left button brings
    // the window to the front with the box over it.
    Check(ChooseFromMenu(program, VK_ESCAPE), "the icon's menu opens while the box is open; Escape closes it");
    IconClick(program, WM_LBUTTONDOWN);
    Check(WaitFor([&] { return GetForegroundWindow() == box; }) && BoxCount(program.info.dwProcessId) == 1,
          "the icon's left button while the box is open puts the box in front");
    Activate(box);
    Type(VK_RETURN);
    Check(WaitFor([&] { return !IsWindow(box); }), "Enter closes the box");
    CheckLetterLands(program, siteName, 'I', "after the box closed", dataFile, original);

    // Another program's window in front, then back to the window.
    HWND other = OtherProgramWindow();
    Activate(other);
    Check(GetForegroundWindow() == other, "another program's window comes to the front");
    Activate(program.main);
    CheckLetterLands(program, siteName, 'I', "after the user came back to the window", dataFile, original);

    // Behind the other window, the icon's left button brings it to the front.
    Activate(other);
    IconClick(program, WM_LBUTTONDOWN);
    CheckLetterLands(program, siteName, 'X', "after the icon brought the window to the front", dataFile, original);
    DestroyWindow(other);

    Check(ChooseFromMenu(program, 'x'), "the menu's exit item is chosen by its access key X");
    CheckWayOut(program, "the menu's exit item after the focus checks");
}

// Whether the title bar is drawn as the active window's: a point of it
// between the caption's text and its buttons, in the system's colours.
bool CaptionDrawnActive(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const double along = 0.75;
    const int x = frame.left + static_cast<int>((frame.right - frame.left) * along);
    const int y = frame.top + GetSystemMetrics(SM_CYFIXEDFRAME) + caption / 2;
    HDC screen = GetDC(nullptr);
    const COLORREF seen = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    BOOL gradient = FALSE;
    SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    const auto expected = [&](int from, int to) {
        const COLORREF a = GetSysColor(from), b = GetSysColor(gradient ? to : from);
        const auto mix = [&](int shift) {
            return static_cast<int>(((a >> shift) & 0xFF) * (1 - along) + ((b >> shift) & 0xFF) * along);
        };
        const auto channel = [&](int shift) { return static_cast<int>((seen >> shift) & 0xFF); };
        return std::abs(mix(0) - channel(0)) + std::abs(mix(8) - channel(8)) + std::abs(mix(16) - channel(16));
    };
    const int active = expected(COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION);
    const int inactive = expected(COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION);
    std::printf("title bar at %d,%d: colour %06lx, %d from the active one, %d from the inactive one\n", x, y,
                static_cast<unsigned long>(seen), active, inactive);
    return active < inactive;
}

// Started with /m, the window is in front with an active title bar, and
// the site name has the focus.
// Whether every label's text fits the room its control gives it, measured
// with the window's designed font (ＭＳ Ｐゴシック, 12 pixels at 96 dpi, as the
// system substitutes it; a font handle of another process cannot be used
// here): a static text its client area, a button its face inside the edges,
// a radio button the room beside its circle, a group box the frame's top
// line. Names the labels that do not.
bool LabelsFit(HWND window) {
    const Controls controls = ControlsOf(window);
    const UINT dpi = [] {
        HDC screen = GetDC(nullptr);
        const int found = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return static_cast<UINT>(found);
    }();
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
    struct Label {
        HWND control;
        int room;  // taken from the client width
    };
    std::vector<Label> labels;
    for (HWND control : controls.statics) labels.push_back({control, 0});
    for (HWND control : controls.buttons) labels.push_back({control, 2 * GetSystemMetrics(SM_CXEDGE) + scaled(2)});
    for (HWND control : controls.radios) labels.push_back({control, GetSystemMetrics(SM_CXMENUCHECK) + scaled(3)});
    for (HWND control : controls.groups) labels.push_back({control, scaled(8) + scaled(4)});
    LOGFONTW designed{};
    designed.lfHeight = scaled(12);
    designed.lfWeight = FW_NORMAL;
    designed.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynW(designed.lfFaceName, L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&designed);
    HDC dc = GetDC(nullptr);
    HGDIOBJ before = SelectObject(dc, font);
    bool all = true;
    for (const Label& label : labels) {
        const int length = GetWindowTextLengthW(label.control);
        if (length == 0) continue;
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(label.control, text.data(), length + 1)));
        RECT needed{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_SINGLELINE);
        RECT client;
        GetClientRect(label.control, &client);
        if (needed.right > client.right - label.room) {
            std::printf("\"%s\" needs %ld px, its control gives %ld at %u dpi\n", TextOf(label.control).c_str(),
                        needed.right, client.right - label.room, dpi);
            all = false;
        }
    }
    SelectObject(dc, before);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return all && !labels.empty();
}

void StartedShown(const std::string& exe, const std::string& folder) {
    Program program = Start(exe, folder, "/m");
    if (!program.main) return;
    Check(WaitFor([&] { return IsWindowVisible(program.main) && GetForegroundWindow() == program.main; }),
          "started with /m, the window is shown in front");
    const Controls controls = ControlsOf(program.main);
    Check(!controls.edits.empty() && WaitFor([&] { return FocusOf(program) == controls.edits[0]; }),
          "started with /m, the site name has the focus");
    // The frame is drawn after the activation.
    Check(WaitFor([&] { return CaptionDrawnActive(program.main); }), "started with /m, the title bar is drawn active");
    Check(LabelsFit(program.main), "every label's text fits its control at 96 dpi");
    Check(ChooseFromMenu(program, 'x'), "the menu's exit item is chosen by its access key X");
    CheckWayOut(program, "the menu's exit item after /m");
}

void Close(const std::string& exe, const std::string& folder) {
    Program program = Start(exe, folder);
    if (!program.main) return;
    IconClick(program, WM_LBUTTONDOWN);
    Check(WaitFor([&] { return IsWindowVisible(program.main) != FALSE; }), "the icon's left button shows the window");
    Press(program, VK_F4, true);
    CheckWayOut(program, "the title bar's close (Alt+F4)");
}

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lParam) {
    auto* found = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == found->first) found->second.push_back(hwnd);
    return TRUE;
}

// The session's end as the system announces it to each top-level window of
// the program: asked first, every window answers yes and the program runs
// on; then told, it ends in order.
void EndSession(const std::string& exe, const std::string& folder) {
    Program program = Start(exe, folder);
    if (!program.main) return;
    std::pair<DWORD, std::vector<HWND>> windows{program.info.dwProcessId, {}};
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    bool allAgree = !windows.second.empty();
    for (HWND window : windows.second) {
        DWORD_PTR answer = 0;
        allAgree = allAgree && SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                                   5000, &answer) &&
                   answer != 0;
    }
    Check(allAgree, "asked whether the session may end, every window of the program says yes");
    Check(WaitForSingleObject(program.info.hProcess, 300) == WAIT_TIMEOUT, "asked only, the program runs on");
    for (HWND window : windows.second) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    CheckWayOut(program, "the session's end");
}

// At 144 dots per inch every place and size of the 96-dpi design is half as
// large again (a pixel either way for rounding).
void Dpi(const std::string& exe, const std::string& folder) {
    Program program = Start(exe, folder);
    if (!program.main) return;
    IconClick(program, WM_LBUTTONDOWN);
    Check(WaitFor([&] { return IsWindowVisible(program.main) != FALSE; }), "the icon's left button shows the window");
    RECT client;
    GetClientRect(program.main, &client);
    std::printf("client area at 144 dpi: %ld x %ld\n", client.right, client.bottom);
    Check(client.right == 423 && client.bottom == 540, "the client area is 423 x 540");
    const Controls controls = ControlsOf(program.main);
    if (controls.edits.size() == 4 && controls.combos.size() == 2 && controls.radios.size() == 2 &&
        controls.groups.size() == 2) {
        struct Designed {
            HWND control;
            int left, top, width, height;  // 96 dpi, in the parent's client area; height 0: not checked
        };
        const Designed layout[] = {
            {ButtonWithKey(controls, "(&O)"), 120, 328, 73, 25}, {ButtonWithKey(controls, "(&X)"), 200, 328, 73, 25},
            {ButtonWithKey(controls, "(&I)"), 24, 328, 73, 25},  {controls.groups[0], 8, 8, 265, 129},
            {controls.groups[1], 16, 200, 257, 121},            {controls.edits[0], 8, 40, 241, 20},
            {controls.edits[1], 8, 85, 241, 20},                {controls.edits[2], 24, 85, 97, 20},
            {controls.edits[3], 144, 85, 97, 20},               {controls.combos[0], 24, 168, 249, 0},
            {controls.combos[1], 24, 37, 217, 0},               {controls.radios[0], 8, 16, 169, 17},
            {controls.radios[1], 8, 64, 153, 17},
        };
        const auto scaledFrom = [](long shown, int designed) { return std::abs(shown - MulDiv(designed, 144, 96)) <= 1; };
        bool scaled = true;
        for (const Designed& designed : layout) {
            RECT rect{};
            if (designed.control) {
                GetWindowRect(designed.control, &rect);
                MapWindowPoints(nullptr, GetParent(designed.control), reinterpret_cast<POINT*>(&rect), 2);
            }
            const bool fits = designed.control && scaledFrom(rect.left, designed.left) && scaledFrom(rect.top, designed.top) &&
                              scaledFrom(rect.right, designed.left + designed.width) &&
                              (!designed.height || scaledFrom(rect.bottom, designed.top + designed.height));
            if (!fits) {
                std::printf("\"%s\" stands at %ld,%ld to %ld,%ld\n", TextOf(designed.control).c_str(), rect.left,
                            rect.top, rect.right, rect.bottom);
                scaled = false;
            }
        }
        Check(scaled, "every control's place and size is the design's, half as large again");
        Check(LabelsFit(program.main), "every label's text fits its control at 144 dpi");
    } else {
        Check(false, "four edit fields, two lists, two radio buttons and two group boxes");
    }
    Check(ChooseFromMenu(program, 'x'), "the menu's exit item is chosen by its access key X");
    CheckWayOut(program, "the menu's exit item at 144 dpi");
}

}  // namespace

// The first run after installing, in the folder and with the arguments of
// its shortcut: the proposal from the clipboard goes in with the add button
// as it stands. The script compares the data file's bytes.
void FirstRun(const std::string& exe, const std::string& folder, const std::string& arguments) {
    // "http://example.jp/テスト" in code page 932.
    Check(SetClipboardBytes("http://example.jp/\x83\x65\x83\x58\x83\x67"), "the clipboard takes CF_TEXT");
    Program program = Start(exe, folder, arguments);
    if (!program.main) return;
    if (!IsWindowVisible(program.main)) IconClick(program, WM_LBUTTONDOWN);
    Check(WaitFor([&] { return IsWindowVisible(program.main) != FALSE; }), "the window is shown");
    HWND add = ButtonWithKey(ControlsOf(program.main), "(&O)");
    Check(add != nullptr, "the add button is found by its access key");
    if (!add) return;
    PostMessageA(add, BM_CLICK, 0, 0);
    Check(WaitFor([&] { return !IsWindowVisible(program.main); }), "the first add succeeds and hides the window");
    if (HWND box = FindWindowOf(program.info.dwProcessId, "", "#32770")) PostMessageA(box, WM_COMMAND, IDOK, 0);
    Check(ChooseFromMenu(program, 'x'), "the menu's exit item is chosen by its access key X");
    CheckWayOut(program, "the menu's exit item");
}

int main() {
    // The wide command line: a folder "café" stays itself under any code page.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> argv;
    for (int i = 0; wide && i < count; ++i) argv.push_back(NarrowOf(CP_UTF8, wide[i]));
    if ((argv.size() == 4 || argv.size() == 5) && argv[3] == "first-run") {
        FirstRun(argv[1], argv[2], argv.size() == 5 ? argv[4] : "");
        std::printf("%s\n", failures ? "zarbel_driver: FAILED" : "zarbel_driver: passed");
        return failures ? 1 : 0;
    }
    if (argv.size() != 4) {
        std::fprintf(stderr, "usage: zarbel_driver <zarbel.exe> <folder> session|companion|keys|close|focus|endsession|dpi\n"
                             "       zarbel_driver <zarbel.exe> <folder> first-run ARGUMENTS\n");
        return 2;
    }
    std::printf("the ANSI code page is %u\n", GetACP());
    const std::string mode = argv[3];
    if (mode == "session")
        Session(argv[1], argv[2]);
    else if (mode == "keys")
        Keys(argv[1], argv[2]);
    else if (mode == "close")
        Close(argv[1], argv[2]);
    else if (mode == "focus") {
        Focus(argv[1], argv[2]);
        StartedShown(argv[1], argv[2]);
    }
    else if (mode == "endsession")
        EndSession(argv[1], argv[2]);
    else if (mode == "dpi")
        Dpi(argv[1], argv[2]);
    else
        Companion(argv[1], argv[2]);
    std::printf("%s\n", failures ? "zarbel_driver: FAILED" : "zarbel_driver: passed");
    return failures ? 1 : 0;
}
