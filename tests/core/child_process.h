#pragma once
// Runs a piece of a test in a forked child, so that it may drop root or take
// limits without touching the test process. Returns the child's exit status,
// or -1 when it did not exit normally.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zarbel::testing {

inline int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// As the user "nobody": permission bits then stop the child as they would
// any user, which they never do for root.
inline int RunAsNobody(const std::function<int()>& body) {
    return RunInChild([&body] {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 99;
        return body();
    });
}

}  // namespace zarbel::testing
