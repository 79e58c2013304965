// The first argument as the system hands the arguments over, one by one.

#include "shell/command_line_split.h"

namespace zarbel::shell {

std::string FirstArgument(int argc, char** argv) {
    return argc > 1 && argv[1] ? argv[1] : "";
}

}  // namespace zarbel::shell
