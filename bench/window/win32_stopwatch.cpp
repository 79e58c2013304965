// Times a Windows program from outside, under Wine, as a person would see
// it. Its main window is the top-level window TITLE of the process; its
// icon is icon 1 of that window, reporting with WM_USER + 1.
//
//   zarbel_win32_stopwatch start TITLE PROGRAM [ARGS]
//       milliseconds from the start to the window TITLE visible
//   zarbel_win32_stopwatch hidden TITLE PROGRAM [ARGS]
//       milliseconds from the start to the icon in the notification area
//   zarbel_win32_stopwatch click TITLE BYTES PROGRAM [ARGS]
//       starts the program hidden, waits for the icon and two seconds more,
//       puts a text on the clipboard (BYTES characters with a URL at their
//       end, or @FILE: a UTF-8 file's text), presses the icon's left
//       button, and prints: <private KiB idle> <milliseconds from the press
//       to the window TITLE visible> <milliseconds to the window answering>
//       <private KiB shown> <processor milliseconds of the click>
//
// "start" and "hidden" print the processor milliseconds the program used
// until then as a second figure: on a machine shared with other work they
// move less than the time. Both come from the Unix process Wine runs the
// program in (/proc through drive Z:, found by the program's file name);
// private memory is its resident anonymous memory (RssAnon), as Wine
// reports no private bytes for another process.
//
// The program is ended afterwards. Fails after 60 s without the awaited.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr UINT WM_ICONNOTIFY = WM_USER + 1;

PROCESS_INFORMATION program{};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "zarbel_win32_stopwatch: %s\n", what);
    if (program.hProcess) TerminateProcess(program.hProcess, 1);
    std::exit(1);
}

// The process's top-level windows of that title: zarbel has two, its
// application's window (a taskbar button, of no size) and its form.
struct Search {
    DWORD process;
    const wchar_t* title;
    std::vector<HWND> found;
};

BOOL CALLBACK Match(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process) return TRUE;
    wchar_t text[256];
    if (GetWindowTextW(window, text, 256) > 0 && wcscmp(text, search->title) == 0) search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> Windows(const std::wstring& title) {
    Search search{program.dwProcessId, title.c_str(), {}};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IconPresent(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = window;
    data.uID = 1;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// The window shown: visible, and of a size.
HWND Shown(const std::wstring& title) {
    for (HWND window : Windows(title)) {
        RECT rect;
        if (IsWindowVisible(window) && GetWindowRect(window, &rect) && rect.right > rect.left && rect.bottom > rect.top)
            return window;
    }
    return nullptr;
}

// The window whose icon is in the notification area.
HWND WithIcon(const std::wstring& title) {
    for (HWND window : Windows(title))
        if (IconPresent(window)) return window;
    return nullptr;
}

template <class Condition>
void Await(Condition condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (Clock::now() > deadline) Fail("nothing came within 60 s");
        Sleep(1);
    }
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ReadAll(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) text.append(block, got);
    CloseHandle(file);
    return text;
}

std::wstring unixProcess;  // Z:\proc\<pid>

// The newest Unix process whose command names the program's file.
void FindUnixProcess(const std::string& exe) {
    const std::string name = exe.substr(exe.find_last_of("\\/") + 1);
    long newest = -1;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        wchar_t* end = nullptr;
        const long pid = std::wcstol(found.cFileName, &end, 10);
        if (*end || pid <= newest) continue;
        std::string command = ReadAll(std::wstring(L"Z:\\proc\\") + found.cFileName + L"\\cmdline");
        command = command.substr(0, command.find('\0'));
        const std::string file = command.substr(command.find_last_of("\\/") + 1);
        if (_stricmp(file.c_str(), name.c_str()) == 0) newest = pid;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    if (newest > 0) unixProcess = L"Z:\\proc\\" + std::to_wstring(newest);
}

long PrivateKiB() {
    const std::string status = ReadAll(unixProcess + L"\\status");
    const auto at = status.find("RssAnon:");
    return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + 8, nullptr, 10);
}

// Processor time of all the process's threads, in milliseconds.
double ProcessorMs() {
    double total = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((unixProcess + L"\\task\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return -1;
    do {
        if (found.cFileName[0] == L'.') continue;
        const std::string stat = ReadAll(unixProcess + L"\\task\\" + found.cFileName + L"\\schedstat");
        total += std::strtod(stat.c_str(), nullptr) / 1e6;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return total;
}

std::wstring Wide(const char* text) {
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
    wide.pop_back();
    return wide;
}

void Start(char** argv) {
    std::wstring command = L"\"" + Wide(argv[0]) + L"\"";
    for (char** argument = argv + 1; *argument; ++argument) command += L" " + Wide(*argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program))
        Fail("the program does not start");
}

// Words, then the only URL at the end, as a copied page would be; or a
// file's UTF-8 text.
void PutOnClipboard(const char* what) {
    std::wstring text;
    if (what[0] == '@') {
        const std::string bytes = ReadAll(Wide(what + 1));
        text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0));
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                            static_cast<int>(text.size()));
    } else {
        const std::size_t characters = std::strtoul(what, nullptr, 10);
        const std::wstring url = L"http://www.example.com/page.html";
        text.reserve(characters + 1);
        while (text.size() + url.size() + 12 < characters) text += L"word text, ";
        text += url;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) Fail("the clipboard does not open");
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zarbel_win32_stopwatch start|hidden|click TITLE [BYTES] PROGRAM [ARGS]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::wstring title = Wide(argv[2]);
    HWND window = nullptr;
    // A start shows what the clipboard holds: an empty one, as the floor
    // shows nothing else.
    if (mode != "click" && OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    if (mode == "start") {
        const auto start = Clock::now();
        Start(argv + 3);
        Await([&] { return (window = Shown(title)) != nullptr; });
        const double took = Since(start);
        FindUnixProcess(argv[3]);
        std::printf("%.1f %.1f\n", took, ProcessorMs());
    } else if (mode == "hidden") {
        const auto start = Clock::now();
        Start(argv + 3);
        Await([&] { return (window = WithIcon(title)) != nullptr; });
        const double took = Since(start);
        FindUnixProcess(argv[3]);
        std::printf("%.1f %.1f\n", took, ProcessorMs());
    } else {
        Start(argv + 4);
        Await([&] { return (window = WithIcon(title)) != nullptr; });
        Sleep(2000);
        FindUnixProcess(argv[4]);
        const long idle = PrivateKiB();
        PutOnClipboard(argv[3]);
        const double processor = ProcessorMs();
        const auto pressed = Clock::now();
        PostMessageW(window, WM_ICONNOTIFY, 1, WM_LBUTTONDOWN);
        Await([&] { return Shown(title) != nullptr; });
        const double shown = Since(pressed);
        DWORD_PTR answer;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
        const double answering = Since(pressed);
        const double used = ProcessorMs() - processor;
        Sleep(500);
        std::printf("%ld %.1f %.1f %ld %.1f\n", idle, shown, answering, PrivateKiB(), used);
    }
    TerminateProcess(program.hProcess, 0);
    WaitForSingleObject(program.hProcess, 10000);
    return 0;
}
