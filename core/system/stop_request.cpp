/*
 * Keeps the latest stop signal in a sig_atomic_t, which a handler may write while ordinary code
 * polls it.
 */
#include "core/system/stop_request.h"

#include <csignal>

namespace zarbel::system {

namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
}  // namespace

void RequestStop(int signal) noexcept { g_stopSignal = signal; }

int StopSignal() noexcept { return g_stopSignal; }

}  // namespace zarbel::system
