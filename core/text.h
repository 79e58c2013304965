#pragma once
// Text helpers shared by the core. Texts are code page 932 byte strings.

#include <string>
#include <string_view>

#include "core/system/code_page.h"

namespace zarbel {

using system::IsLeadByte;

// The eight single-byte characters a site name may not hold, in the order
// the refusal message lists them.
inline constexpr std::string_view SiteNameForbiddenChars = "/+*?\\:<>";

constexpr bool IsForbiddenSiteNameByte(unsigned char byte) {
    for (const char forbidden : SiteNameForbiddenChars)
        if (static_cast<unsigned char>(forbidden) == byte) return true;
    return false;
}

// Drops the bytes 0x00..0x20 from both ends; bytes inside stay.
std::string TrimText(std::string_view text);
// The same, as a view into text.
std::string_view TrimmedView(std::string_view text);

// True when a forbidden character stands in the text as a character of its
// own; the second byte of a double-byte character never counts.
bool HoldsForbiddenChar(std::string_view siteName);

// Upper-cases a to z, stepping over double-byte characters so that a second
// byte is never taken for a letter.
std::string UpperCaseName(std::string_view name);

// True when the text holds a CR or an LF byte anywhere.
bool HoldsLineBreak(std::string_view text);

}  // namespace zarbel
