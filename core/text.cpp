/*
 * Scans code page 932 byte strings to trim, check and upper-case them. HoldsForbiddenChar and
 * UpperCaseName walk from the first byte, as only that tells a lead byte from a second one.
 * Trimming and the line break search compare bare bytes, since second bytes start at 0x40.
 */
#include "core/text.h"

namespace zarbel {

namespace {
constexpr bool IsTrimmed(unsigned char byte) { return byte <= 0x20; }
}  // namespace

std::string TrimText(std::string_view text) { return std::string(TrimmedView(text)); }

std::string_view TrimmedView(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsTrimmed(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && IsTrimmed(static_cast<unsigned char>(text[end - 1]))) --end;
    // Blanks alone give an empty view that still points into text.
    return text.substr(begin, end - begin);
}

bool HoldsForbiddenChar(std::string_view siteName) {
    for (std::size_t i = 0; i < siteName.size(); ++i) {
        const auto byte = static_cast<unsigned char>(siteName[i]);
        if (IsLeadByte(byte)) {
            ++i;  // the second byte belongs to this character
            continue;
        }
        if (IsForbiddenSiteNameByte(byte)) return true;
    }
    return false;
}

std::string UpperCaseName(std::string_view name) {
    std::string upper(name);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto byte = static_cast<unsigned char>(upper[i]);
        if (IsLeadByte(byte)) {
            // In 0x83 0x61 the second byte looks like 'a'; changing it to 0x41 would make another
            // character.
            ++i;
        } else if (byte >= 'a' && byte <= 'z') {
            upper[i] = static_cast<char>(byte - 'a' + 'A');
        }
    }
    return upper;
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace zarbel
