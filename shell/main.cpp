#include "shell/command_line_split.h"
#include "shell/start_up.h"

int main(int argc, char** argv) {
    return zarbel::shell::RunProgram(zarbel::shell::FirstArgument(argc, argv));
}
