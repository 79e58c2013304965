#pragma once
// zarbel-cli started as a process of its own, the way users and scripts
// start it, optionally as the user "nobody" or another user (through
// setpriv) so that permission bits stop it as they would stop anyone but root.

#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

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

// The command line the run stands for.
inline std::vector<std::string> CliCommandLine(const CliRun& run) {
    std::vector<std::string> argv;
    if (run.asNobody) argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (!run.user.empty()) {
        argv = {"/usr/bin/setpriv"};
        argv.insert(argv.end(), run.user.begin(), run.user.end());
    }
    if (!run.shellPrefix.empty()) {
        std::string command = run.shellPrefix + " exec " + testing::ShellQuoted(ZARBEL_CLI_PATH);
        for (const auto& arg : run.args) command += " " + testing::ShellQuoted(arg);
        argv.insert(argv.end(), {"/bin/bash", "-c", command});
    } else {
        argv.push_back(ZARBEL_CLI_PATH);
        argv.insert(argv.end(), run.args.begin(), run.args.end());
    }
    return argv;
}

// Starts the run, its messages thrown away (they are not under test here);
// returns the child's pid, or -1.
inline pid_t StartCli(const CliRun& run) {
    return testing::StartChild(CliCommandLine(run), {run.environment});
}

// The raw wait status; a child that runs for more than 30 s is killed, so
// that a hang fails the test instead of stalling it.
inline int WaitForCliStatus(pid_t pid) { return testing::WaitForChild(pid, 30); }

// The exit status, or -1 when the child did not exit normally.
inline int WaitForCli(pid_t pid) {
    const int status = WaitForCliStatus(pid);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunCli(const CliRun& run) { return WaitForCli(StartCli(run)); }

}  // namespace zarbel::reliability
