#pragma once
// Everything a folder holds, recursively: each entry's kind, permission
// bits, owner and group, and the bytes of each file or the target of each link; two
// snapshots are equal only when nothing in the folder changed.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>

namespace zarbel::reliability {

struct EntryState {
    mode_t mode = 0;  // kind and permission bits
    uid_t owner = 0;
    gid_t group = 0;
    std::string content;  // a file's bytes or a link's target

    bool operator==(const EntryState& other) const {
        return mode == other.mode && owner == other.owner && group == other.group && content == other.content;
    }
};

using FolderSnapshot = std::map<std::string, EntryState>;

inline FolderSnapshot TakeSnapshot(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    FolderSnapshot snapshot;
    auto record = [&snapshot, &folder](const fs::path& path) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) return;
        EntryState state{info.st_mode, info.st_uid, info.st_gid, {}};
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(path, std::ios::binary);
            state.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (S_ISLNK(info.st_mode)) {
            state.content = fs::read_symlink(path).string();
        }
        snapshot[path.lexically_relative(folder).string()] = state;
    };
    record(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied))
        record(entry.path());
    return snapshot;
}

// For test messages: what changed is then readable.
inline void PrintTo(const EntryState& state, std::ostream* out) {
    *out << "mode " << std::oct << state.mode << std::dec << ", owner " << state.owner << ":" << state.group << ", "
         << state.content.size() << " bytes";
}

}  // namespace zarbel::reliability
