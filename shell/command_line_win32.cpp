// The first argument from the system's one command line.

#include <windows.h>

#include "shell/command_line_split.h"

namespace zarbel::shell {

// The wide command line in UTF-8: its separators and quotes keep their
// bytes, and nothing depends on the ANSI code page.
std::string FirstArgument(int, char**) {
    const wchar_t* line = ::GetCommandLineW();
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return "";
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), length, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(length - 1));
    const std::vector<std::string> tokens = SplitCommandLine(utf8);
    return tokens.size() > 1 ? tokens[1] : "";
}

}  // namespace zarbel::shell
