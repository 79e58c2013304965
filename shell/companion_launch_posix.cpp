// The companion's file tests and its detached start on POSIX systems.

#include "shell/companion_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

extern char** environ;

namespace zarbel::shell {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool Qualifies(const std::string& path, CompanionKind kind) {
    if (!IsRegularFile(path)) return false;
    // A script is read by the interpreter; a program must be executable.
    return kind == CompanionKind::Script || ::access(path.c_str(), X_OK) == 0;
}

std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    while (true) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
}

// Highest descriptor worth closing when close_range is not there.
int DescriptorLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return limit.rlim_cur < 65536 ? static_cast<int>(limit.rlim_cur) : 65536;
    return 1024;
}

// Runs in the child after fork: async-signal-safe calls only.
void CloseInheritedDescriptors(int limit) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    if (::close_range(3, ~0u, 0) == 0) return;
#endif
    for (int fd = 3; fd < limit; ++fd) ::close(fd);
}

}  // namespace

std::optional<CompanionCommand> FindCompanionProgram(const std::string& currentDirectory,
                                                     const std::string& path) {
    const auto found = FindFirstCandidate(PosixCompanionCandidates(),
                                          PosixSearchFolders(currentDirectory, path),
                                          PosixPathInFolder, Qualifies);
    if (!found) return std::nullopt;
    return PosixCompanionCommand(*found);
}

void StartCompanion(const CompanionCommand& command) {
    // Everything the children use is made now: between fork and exec a
    // threaded process may only make async-signal-safe calls.
    std::vector<char*> argv;
    for (const auto& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A program without a "#!" line is a script of the shell, as the shell's
    // own execvp takes it on ENOEXEC: /bin/sh, the file, the arguments.
    static char shell[] = "/bin/sh";
    std::vector<char*> shellArgv{shell, const_cast<char*>(command.program.c_str())};
    shellArgv.insert(shellArgv.end(), argv.begin() + (argv.size() > 1 ? 1 : 0), argv.end());
    const char* program = command.program.c_str();
    char** environment = environ;
    const int descriptorLimit = DescriptorLimit();
    sigset_t noSignals;
    sigemptyset(&noSignals);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;

    // The middle child makes a session of its own, starts the companion in
    // it and leaves at once; the companion is then adopted by init, so this
    // process neither waits for it nor leaves a zombie behind.
    const pid_t middle = ::fork();
    if (middle < 0) return;
    if (middle == 0) {
        ::setsid();
        const pid_t companion = ::fork();
        if (companion == 0) {
            ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
            ::sigaction(SIGPIPE, &defaultAction, nullptr);
            CloseInheritedDescriptors(descriptorLimit);
            ::execve(program, argv.data(), environment);
            if (errno == ENOEXEC) ::execve(shell, shellArgv.data(), environment);
            ::_exit(127);
        }
        ::_exit(companion < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
}

void StartCompanionProgram() {
    const char* path = std::getenv("PATH");
    if (const auto command = FindCompanionProgram(CurrentDirectory(), path ? path : ""))
        StartCompanion(*command);
}

}  // namespace zarbel::shell
