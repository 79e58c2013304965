#pragma once
// Appends to a data file through one buffer, LF written as CR LF. The buffer
// holds up to 1 MiB of an entry, so an entry of that size reaches the file in
// one append write and cannot interleave with another program's.

#include <cstddef>
#include <memory>
#include <string_view>

#include "core/system/files.h"

namespace zarbel {

class DataFileWriter {
public:
    // Takes its room at once; writes nothing until attached to a file.
    DataFileWriter();
    void Attach(system::File& file) { file_ = &file; }

    // Appends text under the writing rule.
    void Write(std::string_view text);

    // Makes room for transcribing up to `size` input bytes, flushing when
    // needed; returns how many input bytes fit now (at least one).
    std::size_t ReserveFor(std::size_t size);
    char* Space();
    void Commit(std::size_t produced);

    // Sends what is buffered to the file.
    bool Flush();
    // True while every write so far reached the file.
    bool Ok() const { return ok_; }
    // Where the bytes written so far landed.
    const system::AppendedBytes& Appended() const { return appended_; }

private:
    system::File* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
    system::AppendedBytes appended_;
};

}  // namespace zarbel
