#pragma once
// The text-mode rules of every file the core touches. Reading: each CR is
// dropped and the first 0x1A ends the file. Writing: each LF becomes CR LF.

#include <cstddef>

namespace zarbel {

inline constexpr char EndOfFileByte = 0x1A;

struct Transcribed {
    std::size_t consumed;  // input bytes used, the 0x1A included
    std::size_t produced;  // output bytes
    bool ended;            // a 0x1A was met
};

// Bytes a block copy may write past what it produces.
inline constexpr std::size_t TranscribeOverrun = 16;

// Reads text as a template is read and writes it as a data file is written.
// out must have room for 2 * size + TranscribeOverrun bytes.
Transcribed TranscribeTemplateText(const char* in, std::size_t size, char* out);

// Writing rule alone. out must have room for 2 * size bytes; returns the
// number of bytes produced.
std::size_t ExpandLineEnds(const char* in, std::size_t size, char* out);

}  // namespace zarbel
