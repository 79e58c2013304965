// The options of the Linux command line, read before any window exists.

#include <cstdio>
#include <string_view>

#include "shell/command_line_split.h"
#include "shell/start_options.h"
#include "shell/user_folder.h"

namespace zarbel::shell {

namespace {
constexpr const char* Usage =
    "Usage: zarbel [--user-folder] [/m]\n"
    "Sits in the notification area and adds the web address on the clipboard\n"
    "to a Quelmar data file of the working folder.\n"
    "\n"
    "  /m             show the window at start, not only the tray icon\n"
    "  --user-folder  work in the user's data folder, the documents folder's\n"
    "                 Zarbel (made on first use, with default.tpl and zarbel.dat),\n"
    "                 rather than in the current folder\n"
    "  --help         this text\n";
}  // namespace

StartOptions ReadStartOptions(int argc, char** argv) {
    StartOptions options;
    const std::string_view first = FirstArgument(argc, argv);
    // The options are matched whole and only in first place.
    if (first == "--help") {
        std::fputs(Usage, stdout);
        // Output to a file or pipe is usually buffered, so a full disk may show only at the flush;
        // its failure gives status 1.
        options.exitStatus = std::fflush(stdout) == 0 ? 0 : 1;
    } else if (first == "--user-folder") {
        // Only the address is kept here: StartUp makes the call later, just before it creates the
        // form.
        options.enterFolder = &EnterUserFolder;
        // Moving both by one puts the next argument in first place: "zarbel --user-folder /m"
        // gives "/m".
        options.firstArgument = FirstArgument(argc - 1, argv + 1);
    } else {
        options.firstArgument = first;
    }
    return options;
}

}  // namespace zarbel::shell
