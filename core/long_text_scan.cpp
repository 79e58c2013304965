#include "core/long_text_scan.h"

#include "core/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zarbel {

bool IsSecondByte(std::string_view text, std::size_t position) {
    std::size_t run = 0;
    while (run < position && IsLeadByte(static_cast<unsigned char>(text[position - run - 1]))) ++run;
    return run % 2 == 1;
}

std::size_t FindOnCharacterBoundary(std::string_view text, std::string_view needle) {
    if (needle.empty()) return 0;
    std::size_t from = 0;
#if defined(__SSE2__)
    // Only places holding the needle's first byte and, where its last byte
    // belongs, that byte are compared whole.
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    for (; from + needle.size() - 1 + 16 <= text.size(); from += 16) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from + needle.size() - 1));
        auto candidates = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atFirst, first), _mm_cmpeq_epi8(atLast, last))));
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::size_t at = from + static_cast<std::size_t>(__builtin_ctz(candidates));
            if (text.compare(at, needle.size(), needle) == 0 && !IsSecondByte(text, at)) return at;
        }
    }
#endif
    for (std::size_t at = text.find(needle, from); at != std::string_view::npos; at = text.find(needle, at + 1))
        if (!IsSecondByte(text, at)) return at;
    return std::string_view::npos;
}

namespace {

// Which bytes are second bytes follows from the runs of lead-range bytes: in
// a run that starts on a character boundary, every other byte is a lead, so
// the bytes at odd distance from the run's start, and the byte right after a
// run of odd length, are second bytes. Adding a run's first bit to the run
// mask carries through the run, which marks all of it at once. Takes the
// lead-range mask of 64 bytes; returns the mask of their second bytes and
// moves carried on to the next 64.
inline std::uint64_t SecondBytes(std::uint64_t leadRange, std::uint64_t& carried) {
    constexpr std::uint64_t kEven = 0x5555555555555555ull;
    const std::uint64_t leads = leadRange & ~carried;
    const std::uint64_t starts = leads & ~(leads << 1);
    const std::uint64_t evenRuns = (leads + (starts & kEven)) ^ leads;
    const std::uint64_t oddRuns = (leads + (starts & ~kEven)) ^ leads;
    const std::uint64_t second = (evenRuns & ~kEven) | (oddRuns & kEven) | carried;
    carried = (oddRuns & leads) >> 63;
    return second;
}

#if defined(__SSE2__)
// Lead bytes 0x81..0x9F and 0xE0..0xFC of 16 bytes, as a bit mask.
inline unsigned LeadBytes(__m128i block) {
    // Unsigned ranges through a signed compare: flip the top bit first.
    const __m128i flipped = _mm_xor_si128(block, _mm_set1_epi8(static_cast<char>(0x80)));
    const auto above = [&](int low) { return _mm_cmpgt_epi8(flipped, _mm_set1_epi8(static_cast<char>(low - 1 - 0x80))); };
    const auto below = [&](int high) { return _mm_cmplt_epi8(flipped, _mm_set1_epi8(static_cast<char>(high + 1 - 0x80))); };
    const __m128i lead = _mm_or_si128(_mm_and_si128(above(0x81), below(0x9F)), _mm_and_si128(above(0xE0), below(0xFC)));
    return static_cast<unsigned>(_mm_movemask_epi8(lead));
}

inline __m128i ForbiddenBytes(__m128i block) {
    __m128i found = _mm_setzero_si128();
    for (const char forbidden : SiteNameForbiddenChars)
        found = _mm_or_si128(found, _mm_cmpeq_epi8(block, _mm_set1_epi8(forbidden)));
    return found;
}
#endif

}  // namespace

// Copies 64 bytes at a time; see SecondBytes for which forbidden bytes stay.
std::size_t ReplaceForbiddenBlocks16(const char* in, char* out, std::size_t size, std::uint64_t& carried) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= size; i += 64) {
        __m128i blocks[4];
        __m128i forbidden[4];
        std::uint64_t leadRange = 0;
        std::uint64_t found = 0;
        for (int b = 0; b < 4; ++b) {
            blocks[b] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 16 * b));
            forbidden[b] = ForbiddenBytes(blocks[b]);
            leadRange |= std::uint64_t{LeadBytes(blocks[b])} << (16 * b);
            found |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(forbidden[b]))} << (16 * b);
        }
        const std::uint64_t second = SecondBytes(leadRange, carried);
        for (int b = 0; b < 4; ++b) {
            const __m128i replaced =
                _mm_or_si128(_mm_andnot_si128(forbidden[b], blocks[b]), _mm_and_si128(forbidden[b], _mm_set1_epi8('-')));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16 * b), replaced);
        }
        // A second byte keeps its value, whatever it is.
        for (std::uint64_t keep = found & second; keep != 0; keep &= keep - 1) {
            const auto k = static_cast<std::size_t>(__builtin_ctzll(keep));
            out[i + k] = in[i + k];
        }
    }
#endif
    return i;
}

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// The same with 32-byte registers where the processor has them. Each byte is
// classed by two table lookups, on its high and its low half: bits 0 to 2
// mark the forbidden characters (0x2A 0x2B 0x2F; 0x3A 0x3C 0x3E 0x3F; 0x5C),
// bits 3 to 5 the lead bytes (0x81 to 0x8F; 0x90 to 0x9F and 0xE0 to 0xEF;
// 0xF0 to 0xFC).
__attribute__((target("avx2"))) std::size_t ReplaceForbiddenBlocksWide(const char* in, char* out, std::size_t size,
                                                                        std::uint64_t& carried) {
    const __m256i high = _mm256_setr_epi8(0, 0, 0x01, 0x02, 0, 0x04, 0, 0, 0x08, 0x10, 0, 0, 0, 0, 0x10, 0x20,  //
                                          0, 0, 0x01, 0x02, 0, 0x04, 0, 0, 0x08, 0x10, 0, 0, 0, 0, 0x10, 0x20);
    const __m256i low = _mm256_setr_epi8(0x30, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x3B, 0x39, 0x3E,
                                         0x18, 0x1A, 0x1B,  //
                                         0x30, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x3B, 0x39, 0x3E,
                                         0x18, 0x1A, 0x1B);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i dash = _mm256_set1_epi8('-');
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        __m256i blocks[2];
        __m256i forbidden[2];
        std::uint64_t leadRange = 0;
        std::uint64_t found = 0;
        for (int b = 0; b < 2; ++b) {
            blocks[b] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32 * b));
            const __m256i classes =
                _mm256_and_si256(_mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(blocks[b], 4), nibble)),
                                 _mm256_shuffle_epi8(low, _mm256_and_si256(blocks[b], nibble)));
            forbidden[b] = _mm256_cmpgt_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(0x07)), zero);
            const __m256i lead = _mm256_cmpgt_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(0x38)), zero);
            leadRange |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lead))} << (32 * b);
            found |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(forbidden[b]))} << (32 * b);
        }
        const std::uint64_t second = SecondBytes(leadRange, carried);
        for (int b = 0; b < 2; ++b)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32 * b),
                                _mm256_blendv_epi8(blocks[b], dash, forbidden[b]));
        for (std::uint64_t keep = found & second; keep != 0; keep &= keep - 1) {
            const auto k = static_cast<std::size_t>(__builtin_ctzll(keep));
            out[i + k] = in[i + k];
        }
    }
    return i;
}

#endif

}  // namespace

ReplaceForbiddenBlocksFn WideReplaceForbiddenBlocks() {
#if defined(__GNUC__) && defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return ReplaceForbiddenBlocksWide;
#endif
    return nullptr;
}

ReplaceForbiddenBlocksFn FastestReplaceForbiddenBlocks() {
    const ReplaceForbiddenBlocksFn wide = WideReplaceForbiddenBlocks();
    return wide != nullptr ? wide : ReplaceForbiddenBlocks16;
}

}  // namespace zarbel
