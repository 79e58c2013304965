// Drives the real zarbel.exe from outside, as the notification area and a
// person would: window messages, the clipboard and the keyboard's access
// keys, then the data file's bytes and the process's exit status.
//
//   zarbel_driver <zarbel.exe> <folder> session      the window, add, reset, minimise, menu exit
//   zarbel_driver <zarbel.exe> <folder> companion    the menu's companion launch
//   zarbel_driver <zarbel.exe> <folder> keys         the keyboard: Tab, Enter, Escape, access keys, Alt+X
//   zarbel_driver <zarbel.exe> <folder> close        the title bar's close through Alt+F4
//   zarbel_driver <zarbel.exe> <folder> endsession   the desktop session's end
//   zarbel_driver <zarbel.exe> <folder> dpi          the layout at 144 dots per inch
//
// Every way out ends with exit status 0 and the icon gone from the
// notification area.

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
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

std::string TextOf(HWND hwnd) {
    char text[1024] = {};
    SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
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

bool SetClipboardBytes(const std::string& bytes) {
    if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; })) return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    std::memcpy(GlobalLock(memory), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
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

Program Start(const std::string& exe, const std::string& folder) {
    Program program;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string command = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &program.info)) {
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
        Check(!MessageBoxText(box).empty(), "the box says why");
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
        WaitFor([&] { return FocusOf(program) != before; }, 3000);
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
    Check(WaitFor([&] { return FocusOf(program) == controls.combos[0]; }, 3000),
          "Shift+Tab goes back from the site name to the data-file list");
    Press(program, VK_TAB);
    Check(WaitFor([&] { return FocusOf(program) == controls.edits[0]; }, 3000), "and Tab forward again");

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
        WaitFor([&] { return FocusOf(program) != at; }, 3000);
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
    } else {
        Check(false, "four edit fields, two lists, two radio buttons and two group boxes");
    }
    Check(ChooseFromMenu(program, 'x'), "the menu's exit item is chosen by its access key X");
    CheckWayOut(program, "the menu's exit item at 144 dpi");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zarbel_driver <zarbel.exe> <folder> session|companion\n");
        return 2;
    }
    Check(GetACP() == 932, "the ANSI code page is 932");
    const std::string mode = argv[3];
    if (mode == "session")
        Session(argv[1], argv[2]);
    else if (mode == "keys")
        Keys(argv[1], argv[2]);
    else if (mode == "close")
        Close(argv[1], argv[2]);
    else if (mode == "endsession")
        EndSession(argv[1], argv[2]);
    else if (mode == "dpi")
        Dpi(argv[1], argv[2]);
    else
        Companion(argv[1], argv[2]);
    std::printf("%s\n", failures ? "zarbel_driver: FAILED" : "zarbel_driver: passed");
    return failures ? 1 : 0;
}
