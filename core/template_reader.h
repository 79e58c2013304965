#pragma once
// Streams a template through one block buffer: never held whole.

#include <cstddef>
#include <memory>
#include <string>

#include "core/system/files.h"

namespace zarbel {

class DataFileWriter;

// A template line holds at most this many bytes, its LF included.
inline constexpr std::size_t TemplateLineLimit = 1023;

class TemplateReader {
public:
    explicit TemplateReader(system::File& file);

    enum class Line { Read, Ended, Failed };
    // Reads the next template line (CR dropped, cut at 1023 bytes).
    Line ReadLine(std::string& line);

    // Writes every remaining byte to the writer under the text rules. False
    // when the template could not be read to its end.
    bool CopyRest(DataFileWriter& writer);

private:
    bool Fill();

    system::File& file_;
    std::unique_ptr<char[]> block_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace zarbel
