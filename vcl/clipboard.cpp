/*
 * Passes the clipboard's text between the program and the native clipboard. No copy is kept here,
 * so two reads may differ if the clipboard changes in between. Both readers first ask whether
 * there is text at all.
 */
#include "vcl/clipboard.h"

#include "vcl/native/clipboard.h"

namespace vcl {

bool TClipboard::HasFormat(UINT format) const {
    return format == CF_TEXT && native::ClipboardHasText();
}

namespace {

// The system's text ends at its first zero byte.
std::string UpToZero(std::string text) {
    // The bytes a, b, zero, c come out as "ab"; text without a zero byte passes unchanged.
    const auto zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

}  // namespace

std::string TClipboard::AsText() const {
    if (!native::ClipboardHasText()) return {};
    return UpToZero(native::ClipboardText());
}

std::string TClipboard::AsUtf8Text() const {
    if (!native::ClipboardHasText()) return {};
    return UpToZero(native::ClipboardTextUtf8());
}

void TClipboard::SetAsText(const std::string& text) {
    native::SetClipboardText(text);
}

void TClipboard::Clear() {
    native::ClearClipboard();
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace vcl
