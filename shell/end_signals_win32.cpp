/*
 * Windows side of CatchEndSignals, empty so that StartUp can call it unconditionally.
 */
#include "shell/end_signals.h"

namespace zarbel::shell {

void CatchEndSignals() {}

}  // namespace zarbel::shell
