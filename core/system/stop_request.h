#pragma once
// A request to stop, made from a signal handler: a writer gives up at its
// next step and takes back its own bytes.

namespace zarbel::system {

// Safe to call from a signal handler; remembers the signal.
void RequestStop(int signal) noexcept;

// The signal that asked to stop, 0 while none did.
int StopSignal() noexcept;

inline bool StopRequested() noexcept { return StopSignal() != 0; }

}  // namespace zarbel::system
