/*
 * Ends the program through vcl::Halt or, where a signal asked for it, through EndIfStopped.
 */
#include "shell/exit_program.h"

#include <cstdio>

#include "core/system/stop_request.h"
#include "core/system/stop_signals.h"
#include "vcl/application.h"

namespace zarbel::shell {

void ExitProgram() {
    vcl::Halt(0);
}

void ExitAsAsked(int signal) {
#ifndef _WIN32
    if (signal != 0 && system::StopRequested()) {
        vcl::Application->Shutdown();
        // Death by a signal flushes no stdio buffers, so they go out first.
        std::fflush(nullptr);
        system::EndIfStopped();
    }
#else
    (void)signal;
#endif
    ExitProgram();
}

}  // namespace zarbel::shell
