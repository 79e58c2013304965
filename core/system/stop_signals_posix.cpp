#include "core/system/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "core/system/stop_request.h"

namespace zarbel::system {

namespace {

bool IgnoredByCaller(int signal) {
    struct sigaction previous {};
    return sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN;
}

void Catch(int signal, StopSignalHandler handler) {
    if (IgnoredByCaller(signal)) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write or a wait under way returns and sees the request.
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals(StopSignalHandler handler) {
    // Those whose default action is to end the process (with a core dump
    // or without), the faults' signals left out.
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                             SIGXCPU,
#ifdef SIGIO
                             SIGIO,
#endif
#ifdef SIGPWR
                             SIGPWR,
#endif
#ifdef SIGSTKFLT
                             SIGSTKFLT,
#endif
         })
        Catch(signal, handler);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal, handler);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : {SIGXFSZ, SIGPIPE}) sigaction(signal, &ignore, nullptr);
}

void EndIfStopped() {
    const int signal = StopSignal();
    if (signal == 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // A signal whose action is no end after all (SIGPWR, say, on a system
    // where it is ignored) still must not let the stopped run carry on.
    _exit(128 + signal);
}

}  // namespace zarbel::system
