/*
 * Applies the text-mode rules to blocks in memory. TranscribeTemplateText reads and writes in one
 * pass: with SSE2, CopyPlainBlocks carries it over plain runs, while special bytes and a tail
 * under 16 bytes go one at a time. ExpandLineEnds applies the writing rule alone, so CR and 0x1A
 * pass through unchanged.
 */
#include "core/text_mode.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarbel {

namespace {

#if defined(__SSE2__)
// Copies 16-byte blocks while none holds CR, LF or 0x1A; stops at the first
// block that does, with i and o on that block's first special byte.
inline void CopyPlainBlocks(const char* in, std::size_t size, char* out, std::size_t& i, std::size_t& o) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i eof = _mm_set1_epi8(EndOfFileByte);
    while (i + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Stored before it is checked: bytes from the first special one on are overwritten later
        // or lie past produced, hence the spare TranscribeOverrun bytes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), block);
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                                             _mm_cmpeq_epi8(block, eof));
        const int mask = _mm_movemask_epi8(special);
        if (mask == 0) {
            i += 16;
            o += 16;
            continue;
        }
        // The lowest set bit marks the first special byte: mask 0x0020 gives 5, so five bytes are
        // kept.
        const int plain = __builtin_ctz(static_cast<unsigned>(mask));
        i += static_cast<std::size_t>(plain);
        o += static_cast<std::size_t>(plain);
        return;
    }
}
#endif

}  // namespace

Transcribed TranscribeTemplateText(const char* in, std::size_t size, char* out) {
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < size) {
#if defined(__SSE2__)
        CopyPlainBlocks(in, size, out, i, o);
        // The block copy may have used up the input, and in[i] would then lie past its end.
        if (i >= size) break;
#endif
        const char byte = in[i++];
        if (byte == '\n') {
            out[o++] = '\r';
            out[o++] = '\n';
        } else if (byte == EndOfFileByte) {
            return {i, o, true};
        } else if (byte != '\r') {
            out[o++] = byte;
        }
    }
    return {i, o, false};
}

std::size_t ExpandLineEnds(const char* in, std::size_t size, char* out) {
    std::size_t o = 0;
    while (size > 0) {
        const void* found = std::memchr(in, '\n', size);
        // For "ab\ncd" run is 2, CR LF follows, and the last two bytes make six in all.
        const std::size_t run = found ? static_cast<std::size_t>(static_cast<const char*>(found) - in) : size;
        std::memcpy(out + o, in, run);
        o += run;
        if (!found) break;
        out[o++] = '\r';
        out[o++] = '\n';
        in += run + 1;
        size -= run + 1;
    }
    return o;
}

}  // namespace zarbel
