#pragma once
// Table-driven conversion between code page 932 and UTF-8 for long texts.
// Each table entry is iconv's own answer for its character, asked the first
// time the character is met, so the tables give the same bytes as iconv,
// only without its cost per character.

#include <optional>
#include <string>
#include <string_view>

namespace zarbel::system {

// nullopt at the first byte that does not convert, unless lossy: then each
// such byte becomes U+FFFD.
std::optional<std::string> TableCp932ToUtf8(std::string_view cp932, bool lossy);

// nullopt at the first character that does not convert, unless lossy: then
// each such character (or invalid sequence) becomes "?".
std::optional<std::string> TableUtf8ToCp932(std::string_view utf8, bool lossy);

// Length of the ASCII run at the start of text.
std::size_t AsciiPrefix(std::string_view text);

}  // namespace zarbel::system
