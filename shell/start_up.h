#pragma once
// The entry point's work.

#include <string>

namespace zarbel::shell {

// The application, its title, whether the window shows at start, and the
// main window. Needs the global Application. enterFolder, when given, moves
// into the working folder before the main window captures it.
void StartUp(const std::string& firstArgument, void (*enterFolder)() = nullptr);

// The whole program: start-up, the message loop, the shutdown; always 0.
int RunProgram(const std::string& firstArgument, void (*enterFolder)() = nullptr);

}  // namespace zarbel::shell
