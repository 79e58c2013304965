#pragma once
// Runs a program to its end and gives its exit status and standard output.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace zarbel::shell::test {

struct ChildResult {
    bool exited = false;  // ended by exit, not by a signal
    int status = -1;
    int signal = 0;  // the signal that ended it
    std::string output;
};

// whileRunning, when given, gets the child's pid as soon as it runs.
inline ChildResult RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                            const std::function<void(pid_t)>& whileRunning = {}) {
    ChildResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStrings = extraEnv;
    for (char** env = environ; *env; ++env) envStrings.emplace_back(*env);
    std::vector<char*> env;
    for (auto& entry : envStrings) env.push_back(entry.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    if (whileRunning) whileRunning(pid);
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, count);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

}  // namespace zarbel::shell::test
