/*
 * Passes each caught signal's number to the core's stop request, and leaves ending the process to
 * EndIfStopped.
 */
#include "cli/stop_signals.h"

#include "core/system/stop_request.h"
#include "core/system/stop_signals.h"

namespace zarbel::cli {

namespace {

extern "C" void OnStopSignal(int signal) { system::RequestStop(signal); }

}  // namespace

void CatchStopSignals() { system::CatchStopSignals(OnStopSignal); }

void EndIfStopped() { system::EndIfStopped(); }

}  // namespace zarbel::cli
