// The companion's file tests and its start on Windows. Paths are carried as
// UTF-8, which holds every name the system has, and reach the system through
// its wide calls: a folder "café" is never taken for "cafe".

#include "shell/companion_launch.h"

#include <windows.h>

#include "core/system/wide_text_win32.h"

namespace zarbel::shell {

namespace {

std::wstring Wide(const std::string& utf8) { return system::WideOfLossy(CP_UTF8, utf8); }

std::string Utf8(const std::wstring& wide) { return system::NarrowOfLossy(CP_UTF8, wide); }

bool Exists(const std::string& path) {
    return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> EnvironmentValue(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    value.resize(length);
    return Utf8(value);
}

// The 8.3 form where the file system keeps one, else the path as it is.
std::string ShortPath(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD size = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0) return path;
    std::wstring shortPath(size, L'\0');
    const DWORD length = ::GetShortPathNameW(wide.c_str(), shortPath.data(), size);
    if (length == 0 || length >= size) return path;
    shortPath.resize(length);
    return Utf8(shortPath);
}

std::string CurrentDirectory() {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return std::string();
    std::wstring folder(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
    if (length == 0 || length >= size) return std::string();
    folder.resize(length);
    return Utf8(folder);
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
        if (auto comspec = EnvironmentValue(L"COMSPEC"))
            interpreter = CommandInterpreter{*comspec, ShortPath(*comspec)};
    }
    return WindowsCompanionCommand(*found, interpreter);
}

void StartCompanion(const CompanionCommand& command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = Wide(command.commandLine);  // CreateProcessW may write into it
    if (::CreateProcessW(Wide(command.program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                         nullptr, nullptr, &startup, &process)) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
}

void StartCompanionProgram() {
    if (const auto command =
            FindCompanionProgram(CurrentDirectory(), EnvironmentValue(L"PATH").value_or("")))
        StartCompanion(*command);
}

}  // namespace zarbel::shell
