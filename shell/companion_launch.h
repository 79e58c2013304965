#pragma once
// Finding and starting the companion program "quelmar" on zarbel.dat.
//
// Each candidate name is looked for completely, in the current directory and
// then in PATH's folders in order, before the next name is tried; the first
// file that qualifies wins. Windows tries quelmar.EXE, .BAT and .CMD (a batch
// file runs under COMSPEC); POSIX tries "quelmar" (an executable regular
// file) and then "quelmar.sh" (a regular file, run by /bin/sh).
//
// The search rules of both systems are plain string work and live in the
// common part, so that either can be checked anywhere; only the file tests
// and the start itself are per system.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarbel::shell {

inline constexpr std::string_view CompanionName = "quelmar";
inline constexpr std::string_view CompanionArgument = "-fzarbel.dat";

// A program started directly, or a script handed to the command interpreter.
enum class CompanionKind { Program, Script };

struct CompanionCandidate {
    std::string fileName;
    CompanionKind kind;
};

struct CompanionFile {
    std::string path;
    CompanionKind kind;
};

// What starting the companion comes down to.
struct CompanionCommand {
    std::string program;                 // started by this full path
    std::vector<std::string> arguments;  // POSIX: argv, argv[0] included
    std::string commandLine;             // Windows: the whole command line
};

// The search itself: for each candidate in turn, each folder in turn.
std::optional<CompanionFile> FindFirstCandidate(
    const std::vector<CompanionCandidate>& candidates,
    const std::vector<std::string>& folders,
    const std::function<std::string(std::string_view folder, std::string_view name)>& pathInFolder,
    const std::function<bool(const std::string& path, CompanionKind kind)>& qualifies);

// Windows rules. Folders: the current directory, then PATH split at ";"
// with double quotes dropped; empty entries are passed over.
std::vector<CompanionCandidate> WindowsCompanionCandidates();
std::vector<std::string> WindowsSearchFolders(std::string_view currentDirectory,
                                              std::string_view path);
// Puts "\" between folder and name unless the folder ends in "\" or "/".
std::string WindowsPathInFolder(std::string_view folder, std::string_view name);
// The interpreter named by COMSPEC: its path, and the form of it (the short
// one where the system has it) that opens its command line.
struct CommandInterpreter {
    std::string path;
    std::string onCommandLine;
};
// A program runs as "quelmar -fzarbel.dat", a script as "<interpreter> /c
// quelmar -fzarbel.dat"; a script without an interpreter gives nothing.
std::optional<CompanionCommand> WindowsCompanionCommand(
    const CompanionFile& found, const std::optional<CommandInterpreter>& interpreter);

// POSIX rules. Folders: the current directory, then PATH split at ":";
// empty entries, which mean the current directory, are passed over since it
// has been searched already; relative entries are taken from the current
// directory.
std::vector<CompanionCandidate> PosixCompanionCandidates();
std::vector<std::string> PosixSearchFolders(std::string_view currentDirectory,
                                            std::string_view path);
std::string PosixPathInFolder(std::string_view folder, std::string_view name);
// A program gets argv {"quelmar", "-fzarbel.dat"}; a script runs as
// {"/bin/sh", script, "-fzarbel.dat"}.
CompanionCommand PosixCompanionCommand(const CompanionFile& found);

// With this system's file tests: the command for the given current directory
// and PATH value, or nothing when no candidate qualifies (or, on Windows, a
// script was found and COMSPEC is not set).
std::optional<CompanionCommand> FindCompanionProgram(const std::string& currentDirectory,
                                                     const std::string& path);

// Starts the command detached: its own session, not waited for, nothing left
// to reap, with this process's environment and current directory. Failures
// are silent.
void StartCompanion(const CompanionCommand& command);

// Finds the companion from the current directory and PATH and starts it;
// does nothing when it is not found.
void StartCompanionProgram();

}  // namespace zarbel::shell
