#pragma once
// Scans of long texts many bytes at a time, for the site proposal: the search
// for a needle that begins on a character boundary, and the replacement of
// forbidden characters. Each has a plain counterpart that tests hold it to.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zarbel {

// True when the byte at position is the second byte of a double-byte
// character. It is when an odd run of lead-range bytes stands right before
// it: any other byte ends a character, so the run starts on a boundary and
// pairs up from there. Looks back no further than that run.
bool IsSecondByte(std::string_view text, std::size_t position);

// Position of the first occurrence of needle that does not begin on the
// second byte of a double-byte character; npos when there is none.
std::size_t FindOnCharacterBoundary(std::string_view text, std::string_view needle);

// Copies the whole 64-byte blocks of in (size bytes) to out with each
// forbidden character that stands as a character of its own replaced by "-";
// returns how many bytes it took. carried is 1 when the first byte is a
// second byte, and tells the same of the byte after the last block taken.
using ReplaceForbiddenBlocksFn = std::size_t (*)(const char* in, char* out, std::size_t size, std::uint64_t& carried);

// 16 bytes a time (SSE2); takes nothing where the processor lacks it.
std::size_t ReplaceForbiddenBlocks16(const char* in, char* out, std::size_t size, std::uint64_t& carried);
// 32 bytes a time; nullptr where the processor lacks AVX2.
ReplaceForbiddenBlocksFn WideReplaceForbiddenBlocks();
// The fastest of the two this processor has.
ReplaceForbiddenBlocksFn FastestReplaceForbiddenBlocks();

}  // namespace zarbel
