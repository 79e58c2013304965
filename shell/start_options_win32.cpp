// Windows: the folder comes from the shortcut's "Start in"; only the first
// argument of the system's command line counts.

#include "shell/command_line_split.h"
#include "shell/start_options.h"

namespace zarbel::shell {

StartOptions ReadStartOptions(int argc, char** argv) {
    StartOptions options;
    options.firstArgument = FirstArgument(argc, argv);
    return options;
}

}  // namespace zarbel::shell
