#include "cli/stop_signals.h"

#include <csignal>
#include <initializer_list>

#include "core/system/stop_request.h"

namespace zarbel::cli {

namespace {

extern "C" void OnStopSignal(int signal) { system::RequestStop(signal); }

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write or a wait under way returns and sees the request.
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        // A signal the caller had ignored stays ignored, as for any tool.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void EndIfStopped() {
    const int signal = system::StopSignal();
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace zarbel::cli
