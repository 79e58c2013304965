#pragma once
// Interrupting zarbel-cli while it writes: the signal is held back until the
// write has taken back its own bytes, and then ends the process as it would
// have at once.

namespace zarbel::cli {

// From now on SIGINT, SIGTERM and SIGHUP (Ctrl+C and the console's close on
// Windows) ask the core to stop instead of ending the process.
void CatchStopSignals();

// Ends the process by the signal that asked to stop, if one did.
void EndIfStopped();

}  // namespace zarbel::cli
