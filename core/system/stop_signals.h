#pragma once
// The signals that end a process unless it catches them, turned into stop
// requests: a writer under way takes back its own bytes, and then the
// process ends by the signal as it would have at once. POSIX systems only.

namespace zarbel::system {

using StopSignalHandler = void (*)(int signal);

// From now on every signal whose default action ends the process runs the
// handler instead, which must be safe in a signal handler and should call
// RequestStop. The signals that tell of a fault in the process itself
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS) keep their
// action: a process in that state cannot be trusted to take anything back.
// SIGXFSZ and SIGPIPE are ignored, so that a write past the file size limit
// or into a closed pipe fails and is taken back as on a full disk. A signal
// the caller had ignored stays ignored.
void CatchStopSignals(StopSignalHandler handler);

// Ends the process by the signal that asked to stop, with that signal's
// default action, as if it had never been caught; returns when none did.
void EndIfStopped();

}  // namespace zarbel::system
