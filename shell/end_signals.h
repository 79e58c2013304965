#pragma once
// Ended from outside (a signal, a session that ends): an add or a reset under
// way takes back its own bytes, then the program ends in order.

namespace zarbel::shell {

// From now on every signal that would end the program asks the core's
// writers to stop and the application to end (POSIX; nothing on Windows,
// where no signal reaches a window program).
void CatchEndSignals();

}  // namespace zarbel::shell
