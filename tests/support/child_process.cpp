/*
 * Starts programs, or forked copies of the test itself, and turns the way they ended into plain
 * values. For a program, the argument and environment arrays are built first, then the process is
 * forked and its image replaced. RunChild waits by polling against a deadline, while RunOnTerminal
 * and RunInChild wait without one. Status 127 stands for a program that could not be started and
 * 99 for privileges that could not be dropped, so a program or body under test should not use
 * these for itself.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

extern char** environ;

namespace zarbel::testing {

namespace {

// The test's environment with the given variables in place of its own.
std::vector<std::string> Environment(const std::vector<std::string>& given) {
    std::vector<std::string> variables = given;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // The name keeps its equals sign, so that a given PATH= does not also replace PATHEXT=.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& g : given) replaced = replaced || g.compare(0, name.size(), name) == 0;
        if (!replaced) variables.push_back(entry);
    }
    return variables;
}

// The pointers lead into the given strings, which must outlive them and stay unchanged. The
// closing null is how execve finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Forks and starts argv[0] with the three standard streams given.
pid_t Start(std::vector<std::string> argv, const ChildOptions& options, int in, int out, int err) {
    std::vector<std::string> variables = Environment(options.environment);
    // Everything the child needs is made before the fork.
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> env = Pointers(variables);
    // Another thread may hold the allocator's lock at the moment of the fork, and the child would
    // then wait for it for ever. So the child's branch allocates nothing itself.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Runs after the streams are in place, so limits set here cannot get in the way of dup2.
        if (options.beforeStart) options.beforeStart();
        execve(args[0], args.data(), env.data());
        // Reached only when execve fails. _exit leaves alone the stdio buffers copied from the
        // parent, which exit would write out a second time.
        _exit(127);
    }
    return pid;
}

std::string ReadAll(std::FILE* file) {
    std::string text;
    // The child wrote through a copy of this descriptor and so moved the shared offset to the end
    // of its output.
    std::rewind(file);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    return text;
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
    ChildResult result;
    // Files, not pipes: a child that fills both streams never blocks.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (in != nullptr && out != nullptr && err != nullptr) {
        std::fwrite(options.input.data(), 1, options.input.size(), in);
        // The child shares this file's offset: the bytes must be out of the buffer and the offset
        // back at 0, or it would read an empty input.
        std::fflush(in);
        std::rewind(in);
        const pid_t pid = Start(argv, options, fileno(in), fileno(out), fileno(err));
        // Runs in the parent before the deadline starts to count, so time spent here is not taken
        // from the child's.
        if (pid > 0 && options.whileRunning) options.whileRunning(pid);
        const int status = WaitForChild(pid, options.deadlineSeconds);
        // An exit with 3 gives true, 3 and signal 0; a kill at the deadline gives false, -1 and
        // SIGKILL. A failed fork gives false, -1 and 0.
        result.exited = status != -1 && WIFEXITED(status);
        result.status = result.exited ? WEXITSTATUS(status) : -1;
        result.signal = status != -1 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        result.out = ReadAll(out);
        result.err = ReadAll(err);
    }
    for (std::FILE* file : {in, out, err})
        if (file != nullptr) std::fclose(file);
    return result;
}

pid_t StartChild(const std::vector<std::string>& argv, const ChildOptions& options) {
    // Reads from it end at once. Close-on-exec drops this descriptor in the program, while the
    // copies made by dup2 stay open.
    const int none = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (none < 0) return -1;
    const pid_t pid = Start(argv, options, none, none, none);
    close(none);
    return pid;
}

int WaitForChild(pid_t pid, int deadlineSeconds) {
    // A failed start arrives here as -1, which waitpid would take to mean any child.
    if (pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits for the killed child so that no zombie stays behind. The status normally names
            // SIGKILL, but is an ordinary one if the child ended just before.
            return waitpid(pid, &status, 0) == pid ? status : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string RunOnTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = Environment(environment);
    std::vector<char*> args = Pointers(arguments);
    std::vector<char*> env = Pointers(variables);
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    std::string text;
    if (pid < 0) return text;
    char buffer[4096];
    // Read until the child's end closes the terminal (EIO).
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(terminal);
    // Only reaps the child; its status is not passed on.
    waitpid(pid, nullptr, 0);
    return text;
}

// Only the low eight bits of the body's result survive: 256 comes back as 0. Test failures
// recorded in the child are lost with it, so the body must report through its return value.
int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int RunAsNobody(const std::function<int()>& body) {
    return RunInChild([&body] {
        // Groups and group ID go first, while the process still has root's right to change them.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 99;
        return body();
    });
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace zarbel::testing
