// zarbel-cli: the site capture core for scripts, tests and benchmarks.

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#define chdir _chdir
#else
#include <unistd.h>
#endif

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/terminal_text.h"

using namespace zarbel::cli;

int main(int argc, char** argv) {
    InitTerminalText();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParseResult parsed = ParseCommandLine(arguments);
    if (!parsed.command) {
        std::fprintf(stderr, "zarbel-cli: %s\n%s", parsed.error.c_str(), UsageText);
        return ExitUsage;
    }
    const Command& command = *parsed.command;
    if (command.folder && chdir(command.folder->c_str()) != 0) {
        std::fprintf(stderr, "zarbel-cli: cannot enter the folder %s\n", command.folder->c_str());
        return ExitUsage;
    }
    switch (command.kind) {
        case CommandKind::Help: std::fputs(UsageText, stdout); return ExitOk;
        case CommandKind::List: return RunList();
        case CommandKind::Propose: return RunPropose(command);
        case CommandKind::Add: return RunAdd(command);
        case CommandKind::Reset: return RunReset();
    }
    return ExitUsage;
}
