#include "core/data_file_writer.h"

#include <algorithm>

#include "core/system/stop_request.h"
#include "core/system/test_fault.h"
#include "core/system/test_pause.h"
#include "core/text_mode.h"

namespace zarbel {

namespace {
constexpr std::size_t kInputChunk = 1 << 20;
// Room for a whole chunk after expansion, and the bytes a block copy may overrun.
constexpr std::size_t kBufferSize = 2 * kInputChunk + TranscribeOverrun;
}  // namespace

DataFileWriter::DataFileWriter() : buffer_(new char[kBufferSize]) {}

std::size_t DataFileWriter::ReserveFor(std::size_t size) {
    const std::size_t wanted = std::min(size, kInputChunk);
    if (used_ + 2 * wanted + TranscribeOverrun > kBufferSize) static_cast<void>(Flush());
    return std::min(wanted, (kBufferSize - used_ - TranscribeOverrun) / 2);
}

char* DataFileWriter::Space() { return buffer_.get() + used_; }

void DataFileWriter::Commit(std::size_t produced) { used_ += produced; }

void DataFileWriter::Write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t take = ReserveFor(text.size());
        Commit(ExpandLineEnds(text.data(), take, Space()));
        text.remove_prefix(take);
    }
}

bool DataFileWriter::Flush() {
    // A stop request ends the entry here; the caller takes back what landed.
    if (system::StopRequested()) ok_ = false;
    if (used_ > 0 && ok_) {
        if (system::FaultForTests("append") != 0) {
            // Some of the bytes land before the write fails, as on a disk that fills up.
            if (file_ != nullptr) static_cast<void>(file_->Write(buffer_.get(), used_ / 2, &appended_));
            ok_ = false;
        } else {
            ok_ = file_ != nullptr && file_->Write(buffer_.get(), used_, &appended_);
        }
        if (ok_) system::PauseForTests("entry-part-written");
    }
    used_ = 0;
    return ok_;
}

}  // namespace zarbel
