/*
 * Serves a template from one reused block: ReadLine takes single lines off the front, and CopyRest
 * sends what is left to a DataFileWriter. Both use up the same window between position_ and end_
 * and call Fill only once it is empty, so the copy starts right after the last line read. Once
 * ended_ is set, Fill reads no more.
 */
#include "core/template_reader.h"

#include "core/data_file_writer.h"
#include "core/system/stop_request.h"
#include "core/text_mode.h"

namespace zarbel {

namespace {
constexpr std::size_t kBlockSize = 1 << 20;
}

TemplateReader::TemplateReader(system::File& file) : file_(file), block_(new char[kBlockSize]) {}

bool TemplateReader::Fill() {
    if (ended_) return false;
    if (system::StopRequested()) {
        // A stop request counts as a failed read, so a copy cut short is not reported as complete.
        failed_ = ended_ = true;
        return false;
    }
    const std::ptrdiff_t got = file_.Read(block_.get(), kBlockSize);
    position_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (got < 0) failed_ = true;
    if (got <= 0) ended_ = true;
    return got > 0;
}

TemplateReader::Line TemplateReader::ReadLine(std::string& line) {
    line.clear();
    // The rest of a longer line comes back as the next line; dropped CRs do not count.
    while (line.size() < TemplateLineLimit) {
        if (position_ == end_ && !Fill()) break;
        const char byte = block_[position_++];
        if (byte == '\r') continue;
        if (byte == EndOfFileByte) {
            ended_ = true;
            // Emptying the window discards the bytes after the 0x1A.
            position_ = end_ = 0;
            break;
        }
        line.push_back(byte);
        if (byte == '\n') break;
    }
    // A failure wins over bytes already gathered in line.
    if (failed_) return Line::Failed;
    return line.empty() ? Line::Ended : Line::Read;
}

bool TemplateReader::CopyRest(DataFileWriter& writer) {
    for (;;) {
        while (position_ < end_) {
            const std::size_t room = writer.ReserveFor(end_ - position_);
            // The first write that fails ends the copy: nothing more is read.
            if (!writer.Ok()) return false;
            const Transcribed step = TranscribeTemplateText(block_.get() + position_, room, writer.Space());
            writer.Commit(step.produced);
            position_ += step.consumed;
            if (step.ended) {
                ended_ = true;
                position_ = end_ = 0;
                return writer.Ok();
            }
        }
        if (!Fill()) return !failed_ && writer.Ok();
    }
}

}  // namespace zarbel
