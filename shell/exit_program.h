#pragma once

namespace zarbel::shell {

// The orderly end: every window destroyed (the icon goes with the main
// window), files closed, exit status 0. Never returns.
[[noreturn]] void ExitProgram();

// The same end, asked from outside: by a signal, after which the program
// ends by that signal as it would have at once; by the session's end (0),
// with exit status 0. Never returns.
[[noreturn]] void ExitAsAsked(int signal);

}  // namespace zarbel::shell
