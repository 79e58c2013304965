// The first argument from the system's one command line.

#include <windows.h>

#include "core/system/wide_text_win32.h"
#include "shell/command_line_split.h"

namespace zarbel::shell {

// The wide command line in UTF-8: its separators and quotes keep their
// bytes, and nothing depends on the ANSI code page.
std::string FirstArgument(int, char**) {
    const std::string utf8 = system::NarrowOfLossy(CP_UTF8, ::GetCommandLineW());
    const std::vector<std::string> tokens = SplitCommandLine(utf8);
    return tokens.size() > 1 ? tokens[1] : "";
}

}  // namespace zarbel::shell
