// The companion's file tests and its start on Windows.

#include "shell/companion_launch.h"

#include <windows.h>

namespace zarbel::shell {

namespace {

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::string value(size, '\0');
    const DWORD length = ::GetEnvironmentVariableA(name, value.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    value.resize(length);
    return value;
}

// The 8.3 form where the file system keeps one, else the path as it is.
std::string ShortPath(const std::string& path) {
    const DWORD size = ::GetShortPathNameA(path.c_str(), nullptr, 0);
    if (size == 0) return path;
    std::string shortPath(size, '\0');
    const DWORD length = ::GetShortPathNameA(path.c_str(), shortPath.data(), size);
    if (length == 0 || length >= size) return path;
    shortPath.resize(length);
    return shortPath;
}

std::string CurrentDirectory() {
    const DWORD size = ::GetCurrentDirectoryA(0, nullptr);
    if (size == 0) return std::string();
    std::string folder(size, '\0');
    const DWORD length = ::GetCurrentDirectoryA(size, folder.data());
    if (length == 0 || length >= size) return std::string();
    folder.resize(length);
    return folder;
}

}  // namespace

std::optional<CompanionCommand> FindCompanionProgram(const std::string& currentDirectory,
                                                     const std::string& path) {
    // Only existence counts: the system decides at the start what it can run.
    const auto found = FindFirstCandidate(
        WindowsCompanionCandidates(), WindowsSearchFolders(currentDirectory, path),
        WindowsPathInFolder, [](const std::string& file, CompanionKind) { return Exists(file); });
    if (!found) return std::nullopt;
    std::optional<CommandInterpreter> interpreter;
    if (found->kind == CompanionKind::Script) {
        if (auto comspec = EnvironmentValue("COMSPEC"))
            interpreter = CommandInterpreter{*comspec, ShortPath(*comspec)};
    }
    return WindowsCompanionCommand(*found, interpreter);
}

void StartCompanion(const CompanionCommand& command) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = command.commandLine;  // CreateProcessA may write into it
    if (::CreateProcessA(command.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                         nullptr, nullptr, &startup, &process)) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
}

void StartCompanionProgram() {
    if (const auto command =
            FindCompanionProgram(CurrentDirectory(), EnvironmentValue("PATH").value_or("")))
        StartCompanion(*command);
}

}  // namespace zarbel::shell
