#pragma once
// zarbel-cli started as a process of its own, the way users and scripts
// start it, optionally as the user "nobody" or another user (through
// setpriv) so that permission bits stop it as they would stop anyone but root.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace zarbel::reliability {

struct CliRun {
    CliRun(std::vector<std::string> arguments, bool nobody = false, std::string prefix = {})
        : args(std::move(arguments)), asNobody(nobody), shellPrefix(std::move(prefix)) {}

    std::vector<std::string> args;  // after "zarbel-cli"
    bool asNobody;
    // Run through "bash -c" with this prefix, for limits and signal
    // dispositions: "ulimit -f 64;" and the like.
    std::string shellPrefix;
    // Added to the environment: the tests' pause point, for one.
    std::vector<std::string> environment = {};
    // setpriv's options, to run as another user than nobody.
    std::vector<std::string> user = {};
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Starts the run; returns the child's pid, or -1.
inline pid_t StartCli(const CliRun& run) {
    std::vector<std::string> argv;
    if (run.asNobody) argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (!run.user.empty()) {
        argv = {"/usr/bin/setpriv"};
        argv.insert(argv.end(), run.user.begin(), run.user.end());
    }
    if (!run.shellPrefix.empty()) {
        std::string command = run.shellPrefix + " exec " + ShellQuoted(ZARBEL_CLI_PATH);
        for (const auto& arg : run.args) command += " " + ShellQuoted(arg);
        argv.insert(argv.end(), {"/bin/bash", "-c", command});
    } else {
        argv.push_back(ZARBEL_CLI_PATH);
        argv.insert(argv.end(), run.args.begin(), run.args.end());
    }
    std::vector<char*> pointers;
    for (auto& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The commands' messages are not under test here.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> variables(run.environment);
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    std::vector<char*> environment;
    for (auto& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// The raw wait status; a child that runs for more than 30 s is killed, so
// that a hang fails the test instead of stalling it.
inline int WaitForCliStatus(pid_t pid) {
    if (pid < 0) return -1;
    int status = 0;
    for (int waited = 0;; ++waited) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return -1;
        if (waited == 30000 / 5) kill(pid, SIGKILL);
        usleep(5000);
    }
}

// The exit status, or -1 when the child did not exit normally.
inline int WaitForCli(pid_t pid) {
    const int status = WaitForCliStatus(pid);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunCli(const CliRun& run) { return WaitForCli(StartCli(run)); }

}  // namespace zarbel::reliability
