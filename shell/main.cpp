#include "shell/start_up.h"

int main(int argc, char** argv) {
    return zarbel::shell::RunProgram(argc, argv);
}
