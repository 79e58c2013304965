#pragma once
// Interrupting zarbel-cli while it writes: the signal is held back until the
// write has taken back its own bytes, and then ends the process as it would
// have at once.

namespace zarbel::cli {

// From now on every signal that would end the process (Ctrl+C and the
// console's close on Windows) asks the core to stop instead; a write past
// the file size limit or into a closed pipe fails instead of ending it.
void CatchStopSignals();

// Ends the process by the signal that asked to stop, if one did.
void EndIfStopped();

}  // namespace zarbel::cli
