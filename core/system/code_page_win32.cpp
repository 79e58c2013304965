/*
 * Converts text between code page 932, UTF-8 and UTF-16 with the Windows conversion calls. UTF-16
 * is the hub: going from code page 932 to UTF-8 or back first widens the input, then narrows it.
 * The strict forms return nullopt when something has no exact counterpart, while the lossy forms
 * put a substitute there and still return text. No state is shared between calls.
 */
#include "core/system/code_page.h"

#include <windows.h>

#include "core/system/wide_text_win32.h"

namespace zarbel::system {

std::optional<std::wstring> WideOf(UINT codePage, std::string_view text) {
    // The system call fails on a length of 0, so without this empty text would look like invalid
    // text.
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    // With no buffer the call only counts the UTF-16 units. The explicit size keeps a terminator
    // out of the count and lets embedded zeros through.
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::wstring WideOfLossy(UINT codePage, std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    // A failed call gives empty text here, which a caller cannot tell from empty input.
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

// Not for CP_UTF8: the system refuses both this flag and usedDefault for it, and the result would
// be nullopt.
std::optional<std::string> NarrowOf(UINT codePage, std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
    // The measuring call already reports a character without a form, so nothing is allocated for
    // text that is refused.
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, text.data(), length, nullptr,
                        &usedDefault);
    if (usedDefault) return std::nullopt;
    return text;
}

std::string NarrowOfLossy(UINT codePage, std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

namespace {

constexpr UINT kCodePage932 = 932;
constexpr wchar_t kReplacement = 0xFFFD;

// The system would make an invalid byte U+30FB, the code page's own default;
// here each one becomes U+FFFD, and the byte after it is read afresh.
std::wstring Cp932ToWideLossy(std::string_view cp932) {
    // Valid text takes this one call; the loop below runs only when it fails.
    if (auto whole = WideOf(kCodePage932, cp932)) return *whole;
    std::wstring wide;
    wide.reserve(cp932.size());
    std::size_t at = 0;
    while (at < cp932.size()) {
        // A lead byte that ends the text has no partner, so it is tried alone, fails and becomes
        // U+FFFD.
        const std::size_t length = IsLeadByte(static_cast<unsigned char>(cp932[at])) && at + 1 < cp932.size() ? 2 : 1;
        wchar_t one[2];
        const int got = MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, cp932.data() + at,
                                            static_cast<int>(length), one, 2);
        if (got > 0) {
            wide.append(one, static_cast<std::size_t>(got));
            at += length;
        } else {
            wide.push_back(kReplacement);
            // Only one byte is skipped: 0x81 0x20 gives U+FFFD and then a space, not one lost
            // pair.
            ++at;
        }
    }
    return wide;
}

// A character outside the Basic Multilingual Plane is two UTF-16 units,
// which the system would make "??": it becomes one unit without a form.
void JoinSurrogatePairs(std::wstring& wide) {
    // Compacts in place; to never passes from, so no unread unit is overwritten. The units 0061
    // D83D DE00 0062 become 0061 FFFD 0062, and the size drops from 4 to 3. A lone surrogate is
    // copied as it is.
    std::size_t to = 0;
    for (std::size_t from = 0; from < wide.size(); ++from, ++to) {
        const wchar_t unit = wide[from];
        if (unit >= 0xD800 && unit <= 0xDBFF && from + 1 < wide.size() && wide[from + 1] >= 0xDC00 &&
            wide[from + 1] <= 0xDFFF) {
            wide[to] = kReplacement;
            ++from;
        } else {
            wide[to] = unit;
        }
    }
    wide.resize(to);
}

// Without best fit: é has no code page 932 form and does not become e.
std::optional<std::string> WideToCp932(std::wstring wide, bool lossy) {
    if (wide.empty()) return std::string();
    JoinSurrogatePairs(wide);
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, "?", &usedDefault);
    // A joined pair counts as a default too, since U+FFFD has no form here: strict conversion
    // refuses it, lossy conversion writes a single "?".
    if (length <= 0 || (usedDefault && !lossy)) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), length, "?",
                        &usedDefault);
    return out;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    auto wide = WideOf(kCodePage932, cp932);
    if (!wide) return std::nullopt;
    // The lossy call loses nothing here, because the strict widening has already rejected invalid
    // bytes.
    return NarrowOfLossy(CP_UTF8, *wide);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    auto wide = WideOf(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    return WideToCp932(std::move(*wide), false);
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
    // Invalid UTF-8 becomes U+FFFD, one for each maximal piece.
    return WideToCp932(WideOfLossy(CP_UTF8, utf8), true).value_or(std::string());
}

// Each U+FFFD takes three bytes in the result: 0x81 0x20 comes out as EF BF BD 20.
std::string Cp932ToUtf8Lossy(std::string_view cp932) { return NarrowOfLossy(CP_UTF8, Cp932ToWideLossy(cp932)); }

}  // namespace zarbel::system
