#include "cli/terminal_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "core/system/code_page.h"
#include "core/system/wide_text_win32.h"
#include "core/unicode_text.h"

namespace zarbel::cli {

namespace {

// UTF-8 carries the wide arguments whole, so that one without a code page
// 932 form can still be named and refused.
std::string WideToUtf8(const wchar_t* wide) { return system::NarrowOfLossy(CP_UTF8, wide); }

std::wstring ToWide(UINT codePage, std::string_view text) { return system::WideOfLossy(codePage, text); }

bool IsConsole(std::FILE* stream) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

void WriteConsoleText(std::FILE* stream, const std::wstring& wide) {
    std::fflush(stream);
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    const wchar_t* data = wide.data();
    std::size_t left = wide.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD piece = left > 16384 ? 16384 : static_cast<DWORD>(left);
        if (!WriteConsoleW(handle, data, piece, &written, nullptr) || written == 0) return;
        data += written;
        left -= written;
    }
}

}  // namespace

// Bytes pass unchanged both ways: no CR added before LF, none dropped, and
// 0x1A ends nothing.
void InitTerminalText() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// The ANSI arguments would have been converted with best fit (é to e) and
// characters without a form made "?"; the wide command line has them as typed.
std::vector<std::string> TerminalArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::optional<std::string> ArgumentToCp932(std::string_view argument) { return system::Utf8ToCp932(argument); }

// Standard input is code page 932 bytes, as the data files are, whatever
// the ANSI code page.
std::optional<std::string> InputToCp932(std::string_view input) { return std::string(input); }

bool EnterFolder(const std::string& argument) {
    const std::wstring folder = ToWide(CP_UTF8, argument);
    return !folder.empty() && SetCurrentDirectoryW(folder.c_str()) != 0;
}

// The arguments arrive in UTF-8 from the wide command line, so the
// character can be named; standard input is never refused.
std::string NoCp932FormReason(std::string_view utf8) {
    return NoCp932FormMessageUtf8(FirstCharWithoutCp932Form(utf8).value_or(U'\uFFFD'));
}

std::string ToTerminal(std::string_view cp932) { return std::string(cp932); }

// A console shows Unicode whatever its code page; a pipe or a file gets the
// code page 932 bytes.
void WriteTerminal(std::FILE* stream, std::string_view text) {
    if (!IsConsole(stream)) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    // An invalid byte shows as U+FFFD, as on Linux.
    WriteConsoleText(stream, ToWide(CP_UTF8, system::Cp932ToUtf8Lossy(text)));
}

void WriteMessage(std::FILE* stream, std::string_view message) {
    if (!IsConsole(stream)) {
        WriteTerminal(stream, system::Utf8ToCp932Lossy(message));
        return;
    }
    WriteConsoleText(stream, ToWide(CP_UTF8, message));
}

}  // namespace zarbel::cli
