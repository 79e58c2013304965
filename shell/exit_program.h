#pragma once

namespace zarbel::shell {

// The orderly end: every window destroyed (the icon goes with the main
// window), files closed, exit status 0. Never returns.
[[noreturn]] void ExitProgram();

}  // namespace zarbel::shell
