/*
 * GetConsoleMode succeeds only on a console handle, so its success is the answer.
 */
#include <windows.h>

#include "cli/shown_name.h"

namespace zarbel::cli {

bool StandardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace zarbel::cli
