/*
 * Reads the options first, so that "--help" returns its status before RunProgram creates the
 * application.
 */
#include "shell/start_options.h"
#include "shell/start_up.h"

int main(int argc, char** argv) {
    const zarbel::shell::StartOptions options = zarbel::shell::ReadStartOptions(argc, argv);
    if (options.exitStatus) return *options.exitStatus;
    return zarbel::shell::RunProgram(options.firstArgument, options.enterFolder);
}
