#include "shell/exit_program.h"

#include "vcl/application.h"

namespace zarbel::shell {

void ExitProgram() {
    vcl::Halt(0);
}

}  // namespace zarbel::shell
