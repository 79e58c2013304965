// The parts of File that both sides share: ownership of the handle.

#include "core/system/files.h"

namespace zarbel::system {

File::~File() { Close(); }

File::File(File&& other) noexcept : handle_(other.handle_), open_(other.open_) { other.open_ = false; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        open_ = other.open_;
        other.open_ = false;
    }
    return *this;
}

bool File::IsOpen() const { return open_; }

}  // namespace zarbel::system
