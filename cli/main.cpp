// zarbel-cli: the site capture core for scripts, tests and benchmarks.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/terminal_text.h"

using namespace zarbel::cli;

int main(int argc, char** argv) {
    InitTerminalText();
    // InitTerminalText has to run before this: on POSIX, turning arguments into code page 932
    // depends on the character set it reads.
    const ParseResult parsed = ParseCommandLine(TerminalArguments(argc, argv));
    if (!parsed.command) {
        WriteMessage(stderr, "zarbel-cli: " + parsed.error + "\n");
        WriteTerminal(stderr, UsageText);
        return ExitUsage;
    }
    const Command& command = *parsed.command;
    // The folder is entered before the command is chosen, so relative names the command uses
    // resolve there, and a folder that cannot be entered stops even Help.
    if (command.folder && !EnterFolder(*command.folder)) {
        WriteMessage(stderr, "zarbel-cli: cannot enter the folder " + *command.folder + "\n");
        return ExitUsage;
    }
    switch (command.kind) {
        case CommandKind::Help: WriteTerminal(stdout, UsageText); return ExitOk;
        case CommandKind::List: return RunList();
        case CommandKind::Propose: return RunPropose(command);
        case CommandKind::Add: return RunAdd(command);
        case CommandKind::Reset: return RunReset();
    }
    // Reached only when kind holds none of the listed values, since each case returns.
    return ExitUsage;
}
