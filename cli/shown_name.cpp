#include "cli/shown_name.h"

namespace zarbel::cli {

namespace {

bool LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// A second byte is never below 0x40 nor 0x7F, so no control character hides
// in one; a backslash may, and stays as it is there.
bool Escaped(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == 0x80 || byte == '\\'; }

}  // namespace

std::string EscapedName(std::string_view cp932) {
    std::string shown;
    shown.reserve(cp932.size());
    for (std::size_t at = 0; at < cp932.size(); ++at) {
        const auto byte = static_cast<unsigned char>(cp932[at]);
        if (LeadByte(byte) && at + 1 < cp932.size()) {
            shown += cp932.substr(at, 2);
            ++at;
        } else if (byte == '\\') {
            shown += "\\\\";
        } else if (Escaped(byte)) {
            shown += '\\';
            shown += static_cast<char>('0' + (byte >> 6));
            shown += static_cast<char>('0' + ((byte >> 3) & 7));
            shown += static_cast<char>('0' + (byte & 7));
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

}  // namespace zarbel::cli
