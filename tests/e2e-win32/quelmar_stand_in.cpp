// Stands in for the companion program: records the command line it was
// given and the folder it was started in, one per line, in quelmar.txt.

#include <windows.h>

#include <cstdio>

int main() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    FILE* record = std::fopen("quelmar.txt", "wb");
    if (!record) return 1;
    std::fprintf(record, "%s\n%s\n", GetCommandLineA(), folder);
    std::fclose(record);
    return 0;
}
