#include "core/system/code_page_tables.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/system/code_page.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarbel::system {

namespace {

std::size_t LeadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + 31u; }

constexpr std::size_t kLeadBytes = 31 + 29;

// Converts one character with iconv; empty when it does not convert whole.
std::string ConvertOne(iconv_t cd, const char* in, std::size_t size) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    char out[8];
    char* inPtr = const_cast<char*>(in);
    std::size_t inLeft = size;
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return {};
    return std::string(out, static_cast<std::size_t>(outPtr - out));
}

// One descriptor per direction and thread, opened on first use.
struct Descriptors {
    iconv_t decode = iconv_open("UTF-8", "CP932");
    iconv_t encode = iconv_open("CP932", "UTF-8");
    ~Descriptors() {
        for (const iconv_t cd : {decode, encode})
            if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

Descriptors& Iconv() {
    thread_local Descriptors descriptors;
    return descriptors;
}

// Each entry is asked of iconv the first time its character is met, so a
// text pays only for the characters it holds. Entries are set whole and
// always to the same value, so threads may fill them side by side.
template <typename Entry, std::size_t kSize>
class LazyTable {
public:
    static constexpr Entry kUnknown = static_cast<Entry>(~Entry{0});

    LazyTable() : entries_(new std::atomic<Entry>[kSize]) {
        for (std::size_t i = 0; i < kSize; ++i) entries_[i].store(kUnknown, std::memory_order_relaxed);
    }

    // The entry, or kUnknown while it has not been asked for.
    Entry Peek(std::size_t index) const { return entries_[index].load(std::memory_order_relaxed); }
    void Set(std::size_t index, Entry entry) { entries_[index].store(entry, std::memory_order_relaxed); }

private:
    std::unique_ptr<std::atomic<Entry>[]> entries_;
};

// A character's UTF-8 bytes packed with their count in the top byte: the
// single bytes first, then the pairs by lead and trail; 0 where none.
using DecodeTable = LazyTable<std::uint32_t, 256 + kLeadBytes * 256>;

DecodeTable& Decoding() {
    static DecodeTable table;
    return table;
}

[[gnu::noinline]] std::uint32_t AskDecoded(DecodeTable& table, std::size_t index, const char* in, std::size_t size) {
    const std::string utf8 = ConvertOne(Iconv().decode, in, size);
    std::uint32_t packed = 0;
    if (!utf8.empty() && utf8.size() <= 3) {
        packed = static_cast<std::uint32_t>(utf8.size()) << 24;
        for (std::size_t i = 0; i < utf8.size(); ++i)
            packed |= std::uint32_t{static_cast<unsigned char>(utf8[i])} << (8 * i);
    }
    table.Set(index, packed);
    return packed;
}

inline std::uint32_t Decoded(DecodeTable& table, const char* in, std::size_t size) {
    const auto index = size == 1 ? static_cast<unsigned char>(in[0])
                                 : 256 + LeadIndex(static_cast<unsigned char>(in[0])) * 256 +
                                       static_cast<unsigned char>(in[1]);
    const std::uint32_t entry = table.Peek(index);
    return entry != DecodeTable::kUnknown ? entry : AskDecoded(table, index, in, size);
}

// Code page 932 bytes of each character of the Basic Multilingual Plane: a
// single byte as itself, a pair as lead * 256 + trail; 0 where none.
using EncodeTable = LazyTable<std::uint16_t, 0x10000>;

EncodeTable& Encoding() {
    static EncodeTable table;
    return table;
}

[[gnu::noinline]] std::uint16_t AskEncoded(EncodeTable& table, std::uint32_t u) {
    char in[3];
    std::size_t size;
    if (u < 0x800) {
        in[0] = static_cast<char>(0xC0 | (u >> 6));
        in[1] = static_cast<char>(0x80 | (u & 0x3F));
        size = 2;
    } else {
        in[0] = static_cast<char>(0xE0 | (u >> 12));
        in[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        in[2] = static_cast<char>(0x80 | (u & 0x3F));
        size = 3;
    }
    const std::string cp932 = ConvertOne(Iconv().encode, in, size);
    std::uint16_t code = 0;
    if (cp932.size() == 1 && cp932[0] != 0) code = static_cast<unsigned char>(cp932[0]);
    if (cp932.size() == 2)
        code = static_cast<std::uint16_t>(static_cast<unsigned char>(cp932[0]) << 8 | static_cast<unsigned char>(cp932[1]));
    table.Set(u, code);
    return code;
}

inline std::uint16_t Encoded(EncodeTable& table, std::uint32_t u) {
    const std::uint16_t entry = table.Peek(u);
    return entry != EncodeTable::kUnknown ? entry : AskEncoded(table, u);
}

// The code point of a well-formed UTF-8 character at text[at], with its
// length; length 0 when the bytes there are not one.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (left < 2 || (byte(1) & 0xC0) != 0x80) return 0;
        length = 2;
        return (lead & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && byte(1) > 0x9F) return 0;  // surrogate
        length = 3;
        return (lead & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    }
    return 0;  // four-byte characters have no code page 932 form
}

// As the lossy conversion skips an unconvertible UTF-8 character: its lead
// and the continuation bytes after it, at most four bytes in all.
std::size_t SkipUtf8(std::string_view text, std::size_t at) {
    std::size_t length = 1;
    while (at + length < text.size() && length < 4 && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

}  // namespace

std::size_t AsciiPrefix(std::string_view text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80) ++i;
    return i;
}

namespace {

#if defined(__SSE2__)
// The bytes of in[0..63] with their top bit set, as a bit mask.
inline std::uint64_t HighBytes(const char* in) {
    std::uint64_t high = 0;
    for (int b = 0; b < 4; ++b) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * b));
        high |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(block))} << (16 * b);
    }
    return high;
}

inline void Copy64(const char* in, char* out) {
    for (int b = 0; b < 4; ++b)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * b),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * b)));
}
#endif

// Converts the text a piece at a time into a small buffer and appends each
// result, so that the output is touched only where it is written, never
// filled ahead for the worst case. ASCII is copied as it stands; convertOne
// (in, out) converts the character at in, whose first byte is not ASCII, and
// fails (false) or moves both past it; it writes at most growth bytes per
// byte it reads and reads at most four.
template <std::size_t growth, typename ConvertOne>
std::optional<std::string> ConvertText(std::string_view text, ConvertOne convertOne) {
    constexpr std::size_t kPiece = 1 << 13;
    // A piece's last block may run 67 bytes past it, and a block copy writes
    // up to 64 bytes ahead.
    char buffer[(kPiece + 72) * growth + 128];
    std::string out;
    out.reserve(text.size() * growth);
    const char* in = text.data();
    const char* const end = text.data() + text.size();
    while (in < end) {
        const char* const pieceEnd = in + std::min<std::size_t>(kPiece, static_cast<std::size_t>(end - in));
        char* o = buffer;
#if defined(__SSE2__)
        // 64 bytes at a time: each block is stored whole, then once more from
        // behind every character that changed its length. 136 bytes left
        // keep every read inside the text.
        while (in < pieceEnd && end - in >= 136) {
            std::uint64_t high = HighBytes(in);
            Copy64(in, o);
            if (high == 0) {
                in += 64;
                o += 64;
                continue;
            }
            std::size_t position = 0;
            do {
                const auto next = static_cast<std::size_t>(__builtin_ctzll(high));
                o += next - position;
                const char* at = in + next;
                if (!convertOne(at, o)) return std::nullopt;
                position = static_cast<std::size_t>(at - in);
                Copy64(at, o);
                high = position >= 64 ? 0 : high & (~std::uint64_t{0} << position);
            } while (high != 0);
            if (position < 64) {
                o += 64 - position;
                position = 64;
            }
            in += position;
        }
#endif
        while (in < pieceEnd) {
            if (static_cast<unsigned char>(*in) < 0x80) {
                *o++ = *in++;
            } else if (!convertOne(in, o)) {
                return std::nullopt;
            }
        }
        out.append(buffer, static_cast<std::size_t>(o - buffer));
    }
    return out;
}

}  // namespace

std::optional<std::string> TableCp932ToUtf8(std::string_view cp932, bool lossy) {
    DecodeTable& table = Decoding();
    const char* const end = cp932.data() + cp932.size();
    return ConvertText<3>(cp932, [&](const char*& in, char*& o) {
        const auto byte = static_cast<unsigned char>(*in);
        std::uint32_t found = 0;
        std::size_t length = 1;
        if (!IsLeadByte(byte)) {
            found = Decoded(table, in, 1);
        } else if (in + 1 < end) {
            found = Decoded(table, in, 2);
            length = 2;
        }
        if (found != 0) {
            o[0] = static_cast<char>(found & 0xFF);
            o[1] = static_cast<char>((found >> 8) & 0xFF);
            o[2] = static_cast<char>((found >> 16) & 0xFF);
            o += found >> 24;
            in += length;
            return true;
        }
        if (!lossy) return false;
        std::memcpy(o, "\xEF\xBF\xBD", 3);
        o += 3;
        ++in;
        return true;
    });
}

std::optional<std::string> TableUtf8ToCp932(std::string_view utf8, bool lossy) {
    EncodeTable& table = Encoding();
    // Never longer than the UTF-8: every character shrinks or keeps its length.
    return ConvertText<1>(utf8, [&](const char*& in, char*& o) {
        const auto at = static_cast<std::size_t>(in - utf8.data());
        std::size_t length = 0;
        const std::uint32_t u = DecodeUtf8(utf8, at, length);
        const std::uint16_t code = length != 0 ? Encoded(table, u) : 0;
        if (code != 0) {
            if (code > 0xFF) *o++ = static_cast<char>(code >> 8);
            *o++ = static_cast<char>(code & 0xFF);
            in += length;
            return true;
        }
        if (!lossy) return false;
        *o++ = '?';
        in += SkipUtf8(utf8, at);
        return true;
    });
}

}  // namespace zarbel::system
