/*
 * Converts between code page 932 and UTF-8 by one of three routes: pure ASCII is copied, text of 1
 * MiB or more goes through the tables, and the rest through an iconv descriptor kept per thread.
 * The strict functions give up at the first character that does not convert. The lossy ones hand
 * Run a replacement and a skip function, so that it can carry on behind the character.
 */
#include "core/system/code_page.h"

#include "core/system/code_page_tables.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace zarbel::system {

namespace {

// One descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts text; on an unconvertible character either fails or, with a
    // replacement, writes it and skips the character (skip gives its length).
    std::optional<std::string> Run(std::string_view text, std::string_view replacement,
                                   std::size_t (*skip)(std::string_view)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        // The descriptor is reused, so each run puts it back into its initial state first.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        // Fits pairs that become three bytes, but not single bytes that do. 100 bytes get 166; 100
        // half-width katakana need 300, so E2BIG doubles it to 332.
        out.resize(text.size() * 3 / 2 + 16);
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        std::size_t used = 0;
        while (inLeft > 0) {
            // Taken anew each round, since a resize may move the buffer.
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            // Counted even after an error: iconv has already moved in past what it converted, so
            // the next round resumes there.
            used = out.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL: a character without a form in the target.
            if (skip == nullptr) return std::nullopt;
            // Must be from 1 to inLeft: 0 would loop forever, and more would wrap inLeft around.
            const std::size_t length = skip(std::string_view(in, inLeft));
            in += length;
            inLeft -= length;
            // Makes room first, so that the replacement overwrites bytes in place and out keeps
            // its size.
            out.resize(std::max(out.size(), used + replacement.size() + inLeft * 2 + 16));
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

Converter& FromCp932() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& ToCp932() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

// Expects a non-empty text. E3 81 41 gives 2, so one replacement stands for the broken character
// and the 41 is still converted.
std::size_t SkipUtf8Character(std::string_view text) {
    std::size_t length = 1;
    while (length < text.size() && length < 4 &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

std::size_t SkipByte(std::string_view) { return 1; }

// ASCII reads the same in both code pages; long texts go through tables
// filled once, shorter ones through iconv itself.
constexpr std::size_t kTableThreshold = 1 << 20;

bool IsAscii(std::string_view text) { return AsciiPrefix(text) == text.size(); }

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    if (IsAscii(cp932)) return std::string(cp932);
    if (cp932.size() >= kTableThreshold) return TableCp932ToUtf8(cp932, false);
    return FromCp932().Run(cp932, {}, nullptr);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    if (utf8.size() >= kTableThreshold) return TableUtf8ToCp932(utf8, false);
    return ToCp932().Run(utf8, {}, nullptr);
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    // The lossy table conversion never fails, so the fallback only unwraps the optional.
    if (utf8.size() >= kTableThreshold) return TableUtf8ToCp932(utf8, true).value_or(std::string());
    return ToCp932().Run(utf8, "?", SkipUtf8Character).value_or(std::string());
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    if (IsAscii(cp932)) return std::string(cp932);
    if (cp932.size() >= kTableThreshold) return TableCp932ToUtf8(cp932, true).value_or(std::string());
    // Empty only when the descriptor could not be opened.
    return FromCp932().Run(cp932, "\xEF\xBF\xBD", SkipByte).value_or(std::string());
}

}  // namespace zarbel::system
