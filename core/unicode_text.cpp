#include "core/unicode_text.h"

#include <cstdio>
#include <vector>

#include "core/system/code_page.h"
#include "core/text.h"

namespace zarbel {

namespace {

// Length of the UTF-8 sequence at the front and its character; a byte that
// begins no valid sequence is one U+FFFD.
std::size_t NextCharacter(std::string_view text, char32_t& character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 0;
    character = 0xFFFD;
    if (length == 0 || length > text.size()) return 1;
    char32_t value = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 1;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    character = value;
    return length;
}

// Pieces of this size are converted whole; only a piece that fails is gone
// through character by character.
constexpr std::size_t kPiece = 4096;

std::size_t PieceEnd(std::string_view text, std::size_t at) {
    std::size_t end = std::min(text.size(), at + kPiece);
    while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end == at ? std::min(text.size(), at + kPiece) : end;
}

// A character without a form, held in the code page 932 image of the text
// by one "?": a byte that is neither blank nor part of "http://" nor a lead
// byte, so the proposal's rules treat it as one character of its own.
struct Stand {
    std::size_t offset;  // in the image
    std::string utf8;
};

// The image's bytes [begin, end) in UTF-8, each stand-in byte given back as
// the character it holds the place of.
std::string BackToUtf8(std::string_view field, std::size_t begin, const std::vector<Stand>& stands) {
    std::string out;
    out.reserve(field.size() + field.size() / 2);
    std::size_t at = 0;
    for (const Stand& stand : stands) {
        if (stand.offset < begin) continue;
        const std::size_t local = stand.offset - begin;
        if (local >= field.size()) break;
        out += system::Cp932ToUtf8Lossy(field.substr(at, local - at));
        out += stand.utf8;
        at = local + 1;
    }
    out += system::Cp932ToUtf8Lossy(field.substr(at));
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Whether a message may show the character between brackets: not a control
// or a bidirectional or invisible format character, which would hide or
// reorder the words, not a combining mark or variation selector, which would
// join the bracket, and not one that is no character at all.
bool ShownAsItself(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kHidden[] = {
        {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD},    // controls, soft hyphen
        {0x0300, 0x036F}, {0x061C, 0x061C}, {0x180E, 0x180E},    // combining marks, format
        {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},    // combining marks, format
        {0x2028, 0x202E}, {0x2060, 0x206F}, {0x20D0, 0x20FF},    // format, combining marks
        {0xD800, 0xDFFF}, {0xFDD0, 0xFDEF}, {0xFE00, 0xFE0F},    // surrogates, non-characters, selectors
        {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFD},    // combining marks, format, U+FFFD
        {0xE0000, 0xE0FFF},                                      // tags, selectors
    };
    if (c > 0x10FFFF || (c & 0xFFFE) == 0xFFFE) return false;
    for (const Range& range : kHidden)
        if (c >= range.first && c <= range.last) return false;
    return true;
}

}  // namespace

std::optional<char32_t> FirstCharWithoutCp932Form(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t end = PieceEnd(utf8, at);
        if (!system::Utf8ToCp932(utf8.substr(at, end - at))) {
            for (std::size_t i = at; i < end;) {
                char32_t character = 0;
                const std::size_t length = NextCharacter(utf8.substr(i), character);
                if (character == 0xFFFD || !system::Utf8ToCp932(utf8.substr(i, length))) return character;
                i += length;
            }
        }
        at = end;
    }
    return std::nullopt;
}

std::string NoCp932FormMessageUtf8(char32_t character) {
    char code[16];
    std::snprintf(code, sizeof code, "(U+%04X)", static_cast<unsigned>(character));
    // Shift-JISで表せない文字「c」(U+....)は使えません.
    std::string message = "Shift-JIS\xE3\x81\xA7\xE8\xA1\xA8\xE3\x81\x9B\xE3\x81\xAA\xE3\x81\x84\xE6\x96\x87\xE5\xAD\x97";
    if (ShownAsItself(character)) {
        message += "\xE3\x80\x8C";
        AppendUtf8(message, character);
        message += "\xE3\x80\x8D";
    }
    return message + code + "\xE3\x81\xAF\xE4\xBD\xBF\xE3\x81\x88\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93.";
}

std::optional<SiteProposal> ProposeSiteUtf8(std::optional<std::string_view> utf8) {
    if (!utf8) return std::nullopt;
    if (auto whole = system::Utf8ToCp932(*utf8)) {
        auto proposal = ProposeSiteFromOwnedText(std::move(*whole));
        if (!proposal) return std::nullopt;
        proposal->Url = system::Cp932ToUtf8Lossy(proposal->Url);
        proposal->SiteName = system::Cp932ToUtf8Lossy(proposal->SiteName);
        return proposal;
    }
    std::string image;
    image.reserve(utf8->size());
    std::vector<Stand> stands;
    for (std::size_t at = 0; at < utf8->size();) {
        const std::size_t end = PieceEnd(*utf8, at);
        if (auto piece = system::Utf8ToCp932(utf8->substr(at, end - at))) {
            image += *piece;
        } else {
            for (std::size_t i = at; i < end;) {
                char32_t character = 0;
                const std::size_t length = NextCharacter(utf8->substr(i), character);
                const auto form = character == 0xFFFD ? std::nullopt : system::Utf8ToCp932(utf8->substr(i, length));
                if (form) {
                    image += *form;
                } else {
                    stands.push_back({image.size(), std::string(utf8->substr(i, length))});
                    image += '?';
                }
                i += length;
            }
        }
        at = end;
    }
    // Both fields are the image trimmed; the trimming never reaches a
    // stand-in byte, so both begin where the trimmed image does.
    const std::string_view trimmed = TrimmedView(image);
    const auto begin = static_cast<std::size_t>(trimmed.data() - image.data());
    auto proposal = ProposeSite(std::string_view(image));
    if (!proposal) return std::nullopt;
    proposal->Url = BackToUtf8(proposal->Url, begin, stands);
    proposal->SiteName = BackToUtf8(proposal->SiteName, begin, stands);
    return proposal;
}

std::string LineBreaksAsBlanks(std::string text) {
    std::size_t out = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        text[out++] = (c == '\r' || c == '\n') ? ' ' : c;
    }
    text.resize(out);
    return text;
}

}  // namespace zarbel
