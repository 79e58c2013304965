#pragma once
// Programs and pieces of a test run as child processes: a program with its
// arguments, environment and standard input, its output kept; a piece of the
// test forked, to drop root or take limits without touching the test
// process. A child that outlives its deadline is killed, so that a hang
// fails the test instead of stalling it. POSIX only.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace zarbel::testing {

struct ChildOptions {
    // NAME=value, in place of the test's own variable of that name.
    std::vector<std::string> environment = {};
    std::string input = {};  // standard input
    // Run in the child before the program starts: limits, signal
    // dispositions. Async-signal-safe calls only.
    std::function<void()> beforeStart = {};
    // Given the child's pid as soon as it runs.
    std::function<void(pid_t)> whileRunning = {};
    int deadlineSeconds = 120;
};

struct ChildResult {
    bool exited = false;  // ended by exit, not by a signal
    int status = -1;      // the exit status, -1 when it did not exit
    int signal = 0;       // the signal that ended it
    std::string out, err;
};

// Runs argv[0] (a path) to its end.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

// Starts argv[0] with its output thrown away and no input; the pid, or -1.
pid_t StartChild(const std::vector<std::string>& argv, const ChildOptions& options = {});
// The raw wait status of a started child, or -1.
int WaitForChild(pid_t pid, int deadlineSeconds = 120);

// Runs argv[0] on a terminal of its own (a pseudo-terminal) and gives what
// the terminal received, with the terminal's own line ends.
std::string RunOnTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// Runs body in a forked child; its return value is the exit status, -1 when
// the child did not exit normally.
int RunInChild(const std::function<int()>& body);
// As the user "nobody": permission bits then stop the child as they would
// any user, which they never do for root.
int RunAsNobody(const std::function<int()>& body);

// A text as one word of a shell's command line.
std::string ShellQuoted(const std::string& text);

}  // namespace zarbel::testing
