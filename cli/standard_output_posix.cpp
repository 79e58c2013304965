/*
 * Asks isatty about standard output; a pipe or file gives 0.
 */
#include <unistd.h>

#include "cli/shown_name.h"

namespace zarbel::cli {

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace zarbel::cli
