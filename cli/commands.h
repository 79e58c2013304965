#pragma once
// What each zarbel-cli command does; returns the exit status.

#include "cli/command_line.h"

namespace zarbel::cli {

// Exit statuses that scripts rely on.
enum ExitStatus {
    ExitOk = 0,
    ExitUsage = 1,
    ExitNoProposal = 1,
    ExitResetFailed = 10,
    ExitResetBusy = 12,
    ExitOutOfMemory = 13,
};

int ExitStatusFor(EntryResult result);

int RunList();
int RunPropose(const Command& command);
int RunAdd(const Command& command);
int RunReset();

}  // namespace zarbel::cli
