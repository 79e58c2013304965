#include "shell/end_signals.h"

#include "core/system/stop_request.h"
#include "core/system/stop_signals.h"
#include "vcl/application.h"

namespace zarbel::shell {

namespace {

// The writer at work gives up at its next step; the loop ends the program
// once the handler that started it has returned.
extern "C" void OnEndSignal(int signal) {
    system::RequestStop(signal);
    vcl::TApplication::SignalArrived(signal);
}

}  // namespace

void CatchEndSignals() { system::CatchStopSignals(OnEndSignal); }

}  // namespace zarbel::shell
