#pragma once
// What the command line asks of the start beside the "/m" switch.

#include <optional>
#include <string>

namespace zarbel::shell {

struct StartOptions {
    std::string firstArgument;       // the one the "/m" switch is read from
    void (*enterFolder)() = nullptr;  // moves into the working folder first
    std::optional<int> exitStatus;   // set when the program has done already
};

// On Linux "--user-folder" as the first argument enters the user's data
// folder and gives the place of the first argument to the one after it;
// "--help" prints the usage and ends. On Windows the shortcut's "Start in"
// names the folder: only the first argument counts.
StartOptions ReadStartOptions(int argc, char** argv);

}  // namespace zarbel::shell
