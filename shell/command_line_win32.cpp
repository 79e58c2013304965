// The first argument from the system's one command line.

#include <windows.h>

#include "shell/command_line_split.h"

namespace zarbel::shell {

std::string FirstArgument(int, char**) {
    const std::vector<std::string> tokens = SplitCommandLine(::GetCommandLineA());
    return tokens.size() > 1 ? tokens[1] : "";
}

}  // namespace zarbel::shell
