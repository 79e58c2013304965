// The parts of File and Folder that both sides share: ownership of the
// handle, and how a file is named in a folder.

#include "core/system/files.h"

namespace zarbel::system {

std::string PathInFolder(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    path.push_back(PathSeparator);
    path.append(name);
    return path;
}

File::~File() { static_cast<void>(Close()); }

File::File(File&& other) noexcept : handle_(other.handle_), open_(other.open_) { other.open_ = false; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        static_cast<void>(Close());
        handle_ = other.handle_;
        open_ = other.open_;
        other.open_ = false;
    }
    return *this;
}

bool File::IsOpen() const { return open_; }

}  // namespace zarbel::system
