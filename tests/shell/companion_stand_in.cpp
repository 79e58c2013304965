// Stands in for the companion program: records how it was started into
// "companion-record.txt" in its current directory, written whole and then
// renamed so that a reader never sees half of it.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::ofstream record("companion-record.tmp", std::ios::binary);
    for (int i = 0; i < argc; ++i) record << "arg=" << argv[i] << '\n';
    char folder[4096] = {};
    record << "cwd=" << (::getcwd(folder, sizeof folder) ? folder : "?") << '\n';
    record << "sid=" << ::getsid(0) << '\n';
    const char* mark = std::getenv("ZARBEL_COMPANION_MARK");
    record << "mark=" << (mark ? mark : "") << '\n';

    // Descriptors beyond the standard three, not counting the two open here.
    int extra = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds)) {
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) > 2) ++extra;
        }
        ::closedir(fds);
    }
    record << "extra-fds=" << extra - 2 << '\n';
    record.close();
    return std::rename("companion-record.tmp", "companion-record.txt") == 0 ? 0 : 1;
}
