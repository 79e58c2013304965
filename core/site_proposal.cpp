#include "core/site_proposal.h"

#include "core/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarbel {

namespace {

constexpr std::string_view kMarker = "http://";

// A position is the second byte of a double-byte character when an odd run
// of lead-range bytes stands right before it: any other byte ends a
// character, so the run starts on a boundary and pairs up from there.
bool IsSecondByte(std::string_view text, std::size_t position) {
    std::size_t run = 0;
    while (run < position && IsLeadByte(static_cast<unsigned char>(text[position - run - 1]))) ++run;
    return run % 2 == 1;
}

bool HoldsMarker(std::string_view text) {
    std::size_t from = 0;
#if defined(__SSE2__)
    // Only places with "h" and, six bytes on, "/" are compared whole.
    const __m128i first = _mm_set1_epi8('h');
    const __m128i last = _mm_set1_epi8('/');
    for (; from + kMarker.size() - 1 + 16 <= text.size(); from += 16) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from + kMarker.size() - 1));
        auto candidates = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atFirst, first), _mm_cmpeq_epi8(atLast, last))));
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::size_t at = from + static_cast<std::size_t>(__builtin_ctz(candidates));
            if (text.compare(at, kMarker.size(), kMarker) == 0 && !IsSecondByte(text, at)) return true;
        }
    }
#endif
    for (std::size_t at = text.find(kMarker, from); at != std::string_view::npos; at = text.find(kMarker, at + 1))
        if (!IsSecondByte(text, at)) return true;
    return false;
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

// Replaces the forbidden characters 16 bytes at a time, pairing each lead
// byte with the byte after it; returns where the bytes left over begin,
// always on a character boundary.
std::size_t ReplaceForbiddenBlocks(std::string& name) {
    std::size_t i = 0;
#if defined(__SSE2__)
    bool carried = false;  // the block's first byte is a second byte
    for (; i + 16 <= name.size(); i += 16) {
        auto* at = reinterpret_cast<__m128i*>(name.data() + i);
        const __m128i block = _mm_loadu_si128(at);
        unsigned second = carried ? 1u : 0u;
        unsigned leads = LeadBytes(block) & ~second;
        carried = false;
        while (leads != 0) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(leads));
            if (k == 15) {
                carried = true;
                break;
            }
            second |= 1u << (k + 1);
            leads &= ~((2u << (k + 1)) - 1);  // the next lead stands after the pair
        }
        const __m128i forbidden = ForbiddenBytes(block);
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(forbidden));
        if (found == 0) continue;
        _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(forbidden, block), _mm_and_si128(forbidden, _mm_set1_epi8('-'))));
        // A second byte keeps its value, whatever it is.
        for (unsigned keep = found & second; keep != 0; keep &= keep - 1) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(keep));
            alignas(16) char original[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(original), block);
            name[i + k] = original[k];
        }
    }
    if (carried) return i + 1;
#endif
    return i;
}

}  // namespace

std::optional<SiteProposal> ProposeSite(const std::optional<std::string_view>& text) {
    if (!text) return std::nullopt;
    if (!HoldsMarker(*text)) return std::nullopt;
    SiteProposal proposal;
    proposal.Url = TrimText(*text);
    proposal.SiteName = DeriveSiteName(*text);
    return proposal;
}

std::optional<SiteProposal> ProposeSiteFromOwnedText(std::string&& text) {
    if (!HoldsMarker(text)) return std::nullopt;
    SiteProposal proposal;
    proposal.SiteName = DeriveSiteName(text);
    // Trimmed where it stands: the end cut off, then the start.
    const std::string_view trimmed = TrimmedView(text);
    const auto begin = static_cast<std::size_t>(trimmed.data() - text.data());
    text.resize(begin + trimmed.size());
    text.erase(0, begin);
    proposal.Url = std::move(text);
    return proposal;
}

std::string DeriveSiteName(std::string_view text) {
    std::string name(TrimmedView(text));
    std::size_t i = ReplaceForbiddenBlocks(name);
    for (; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(byte)) {
            ++i;  // a second byte is part of its character, never a "\"
        } else if (IsForbiddenSiteNameByte(byte)) {
            name[i] = '-';
        }
    }
    return name;
}

}  // namespace zarbel
