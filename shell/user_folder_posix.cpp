// The user's data folder: found as the desktop's user-dirs.dirs says, made
// and seeded without ever replacing a file of the user's.

#include "shell/user_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "core/data_file_header.h"
#include "core/system/code_page.h"
#include "vcl/exception.h"

// Where the package puts the sample template, from the program's folder.
#ifndef ZARBEL_SAMPLE_FROM_PROGRAM
#define ZARBEL_SAMPLE_FROM_PROGRAM "../share/zarbel/default.tpl"
#endif

namespace zarbel::shell {

namespace {

// The value of one XDG_DOCUMENTS_DIR="..." line, with its shell escapes
// undone; empty for any other line.
std::string DocumentsLine(std::string_view line) {
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, key.size()) != key) return "";
    line.remove_prefix(key.size());
    std::string value;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') return value;
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    return "";  // no closing quote
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "/";
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Whether a file, a folder or a link of that name is there already.
bool NameTaken(const std::string& path) {
    struct stat status{};
    return lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The whole file; nullopt when it cannot be read, an absent file included.
std::optional<std::string> ReadWhole(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return got == 0 ? std::optional<std::string>(bytes) : std::nullopt;
}

// Puts the bytes under the name unless something has it already: written
// whole beside, then linked, which never replaces.
bool PlaceOnce(const std::string& folder, const std::string& name, std::string_view bytes) {
    const std::string path = folder + "/" + name;
    if (NameTaken(path)) return true;
    std::string beside;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        beside = folder + "/.zarbel-new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool placed = WriteAll(fd, bytes) && fsync(fd) == 0;
    placed = close(fd) == 0 && placed;
    // Someone else's file that came meanwhile stays, and counts as placed.
    placed = placed && (link(beside.c_str(), path.c_str()) == 0 || errno == EEXIST);
    unlink(beside.c_str());
    return placed;
}

}  // namespace

std::string DocumentsFolder(const std::string& home, const std::string& configHome) {
    // A relative XDG_CONFIG_HOME is to be ignored.
    const std::string config = configHome.empty() || configHome.front() != '/' ? home + "/.config" : configHome;
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string found;
    for (std::string line; std::getline(dirs, line);) {
        // The last assignment counts, as when the shell reads the file.
        const std::string value = DocumentsLine(line);
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0)
            found = home + value.substr(5);
        else if (!value.empty() && value.front() == '/')
            found = value;
    }
    return WithoutTrailingSlashes(found.empty() ? home + "/Documents" : found);
}

std::string UserFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string home = WithoutTrailingSlashes(HomeFolder());
    return WithoutTrailingSlashes(DocumentsFolder(home, configHome ? configHome : "")) + "/Zarbel";
}

bool PrepareUserFolder(const std::string& folder, const std::string& sampleTemplate) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) return false;

    if (!NameTaken(folder + "/default.tpl") && NameTaken(sampleTemplate)) {
        const std::optional<std::string> sample = ReadWhole(sampleTemplate);
        if (!sample || !PlaceOnce(folder, "default.tpl", *sample)) return false;
    }
    return PlaceOnce(folder, std::string(OwnDataFile), DataFileHeaderBytes());
}

std::string InstalledSample() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";  // taken as no sample
    return (program.parent_path() / ZARBEL_SAMPLE_FROM_PROGRAM).lexically_normal().string();
}

void EnterUserFolder() {
    const std::string folder = UserFolder();
    if (PrepareUserFolder(folder, InstalledSample()) && chdir(folder.c_str()) == 0) return;
    // データフォルダー … が作れませんでした
    throw vcl::Exception("\x83" "f\x81[\x83^\x83t\x83H\x83\x8B\x83_\x81[ " + system::Utf8ToCp932Lossy(folder) +
                         " \x82\xAA\x8D\xEC\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD");
}

}  // namespace zarbel::shell
