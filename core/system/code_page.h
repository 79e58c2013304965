#pragma once
// Code page 932: its double-byte rule, and conversion between it and UTF-8
// in one place: glibc's iconv "CP932" on POSIX, the system's conversion on
// Windows.

#include <optional>
#include <string>
#include <string_view>

namespace zarbel::system {

// A lead byte takes the byte after it into one double-byte character.
constexpr bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// nullopt when the text is not valid code page 932.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

// nullopt when the text is not valid UTF-8 or holds a character that has no
// code page 932 form.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// As above, but each character without a code page 932 form (or each
// invalid byte) becomes "?", as the Windows clipboard's own conversion does.
std::string Utf8ToCp932Lossy(std::string_view utf8);

// As Cp932ToUtf8, but an invalid byte becomes U+FFFD.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

}  // namespace zarbel::system
