#include "cli/stop_signals.h"

#include <windows.h>

#include <csignal>

#include "core/system/stop_request.h"

namespace zarbel::cli {

namespace {

// Runs on a thread of its own; the main thread sees the request at its next
// step. Returning TRUE keeps the process alive until then.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT: system::RequestStop(SIGINT); return TRUE;
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT: system::RequestStop(SIGTERM); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

void CatchStopSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void EndIfStopped() {
    // The status a console program ends with on Ctrl+C.
    if (system::StopRequested()) ExitProcess(0xC000013Au);
}

}  // namespace zarbel::cli
