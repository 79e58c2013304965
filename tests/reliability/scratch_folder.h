/*
 * Creates a uniquely named directory with mkdtemp and ties its life to one object: the constructor
 * makes it or aborts the process, and the destructor deletes the whole tree. Copying is ruled out
 * because two owners would each remove the same folder.
 */
#pragma once
// A fresh folder under /tmp for one test, removed with everything in it.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zarbel::reliability {

class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/zarbel-reliability-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        path_ = pattern;
        // Children that drop root must still reach the files.
        chmod(path_.c_str(), 0755);
    }
    ~ScratchFolder() {
        // If a test took away the folder's own write or search permission, an ordinary user could
        // not delete its entries until the mode is restored. The error_code overload reports
        // failure without throwing from the destructor.
        chmod(path_.c_str(), 0755);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};

}  // namespace zarbel::reliability
