/*
 * Turns a current directory and a PATH value into the command that starts the companion, by string
 * work alone. A candidate list and a folder list, built by the rules of one system, go into the
 * search, which joins them through a passed-in function and leaves the file test to a callback.
 * The file it finds then goes to the same system's command builder. No state is shared, so the
 * Windows and POSIX rules must not be mixed within one search.
 */
#include "shell/companion_launch.h"

#include <utility>

namespace zarbel::shell {

namespace {

// "quelmar -fzarbel.dat", as a Windows command line; no quoting is needed.
std::string CompanionCommandLine() {
    std::string line(CompanionName);
    line += ' ';
    line += CompanionArgument;
    return line;
}

// Calls keep for every piece, empty ones included, and keep alone decides what is appended:
// ":/bin" split at ':' yields "" and then "/bin", and an empty list yields a single "".
template <typename Keep>
std::vector<std::string> SplitList(std::string_view list, char separator, Keep&& keep) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = list.find(separator, start);
        keep(entries, list.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return entries;
}

}  // namespace

// Names form the outer loop, so a quelmar.EXE in the last folder wins over a quelmar.BAT in the
// first. Paths are built and tested one at a time, and nothing after the first match is tested.
std::optional<CompanionFile> FindFirstCandidate(
    const std::vector<CompanionCandidate>& candidates,
    const std::vector<std::string>& folders,
    const std::function<std::string(std::string_view, std::string_view)>& pathInFolder,
    const std::function<bool(const std::string&, CompanionKind)>& qualifies) {
    for (const auto& candidate : candidates) {
        for (const auto& folder : folders) {
            std::string path = pathInFolder(folder, candidate.fileName);
            if (qualifies(path, candidate.kind)) return CompanionFile{std::move(path), candidate.kind};
        }
    }
    return std::nullopt;
}

std::vector<CompanionCandidate> WindowsCompanionCandidates() {
    const std::string name(CompanionName);
    return {{name + ".EXE", CompanionKind::Program},
            {name + ".BAT", CompanionKind::Script},
            {name + ".CMD", CompanionKind::Script}};
}

std::vector<std::string> WindowsSearchFolders(std::string_view currentDirectory,
                                              std::string_view path) {
    std::vector<std::string> folders{std::string(currentDirectory)};
    auto rest = SplitList(path, ';', [](std::vector<std::string>& out, std::string_view entry) {
        std::string folder;
        for (char byte : entry) {
            if (byte != '"') folder += byte;
        }
        // Tested after the quotes are gone, so an entry of just "" is passed over as well.
        if (!folder.empty()) out.push_back(std::move(folder));
    });
    folders.insert(folders.end(), rest.begin(), rest.end());
    return folders;
}

std::string WindowsPathInFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder leaves the bare name, and "C:\" gives "C:\quelmar.EXE" without a doubled
    // separator.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    path += name;
    return path;
}

std::optional<CompanionCommand> WindowsCompanionCommand(
    const CompanionFile& found, const std::optional<CommandInterpreter>& interpreter) {
    if (found.kind == CompanionKind::Program) {
        return CompanionCommand{found.path, {}, CompanionCommandLine()};
    }
    // Only a script needs the interpreter; a program has already returned above.
    if (!interpreter) return std::nullopt;
    return CompanionCommand{interpreter->path, {},
                            interpreter->onCommandLine + " /c " + CompanionCommandLine()};
}

std::vector<CompanionCandidate> PosixCompanionCandidates() {
    const std::string name(CompanionName);
    return {{name, CompanionKind::Program}, {name + ".sh", CompanionKind::Script}};
}

std::vector<std::string> PosixSearchFolders(std::string_view currentDirectory,
                                            std::string_view path) {
    std::vector<std::string> folders{std::string(currentDirectory)};
    auto rest = SplitList(path, ':', [&](std::vector<std::string>& out, std::string_view entry) {
        // Must come first, since front() on an empty view is undefined.
        if (entry.empty()) return;
        if (entry.front() == '/')
            out.emplace_back(entry);
        else
            out.push_back(PosixPathInFolder(currentDirectory, entry));
    });
    folders.insert(folders.end(), rest.begin(), rest.end());
    return folders;
}

std::string PosixPathInFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

CompanionCommand PosixCompanionCommand(const CompanionFile& found) {
    const std::string argument(CompanionArgument);
    if (found.kind == CompanionKind::Program) {
        // argv[0] is the bare name, while the path that was found selects the file to run.
        return {found.path, {std::string(CompanionName), argument}, {}};
    }
    return {"/bin/sh", {"/bin/sh", found.path, argument}, {}};
}

}  // namespace zarbel::shell
