/*
 * Keeps a process-wide list of fonts with hold counts: a request that matches an entry raises its
 * count, and each release lowers it until the font is deleted.
 */
#include "vcl/win32/font_cache.h"

#include <cwchar>
#include <vector>

namespace vcl::win32 {

namespace {

struct HeldFont {
    LOGFONTW log;
    HFONT font;
    int holds;
};

std::vector<HeldFont>& Held() {
    static std::vector<HeldFont> fonts;
    return fonts;
}

// Fields not compared, such as lfWidth, make no new font: the first one made serves.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfCharSet == b.lfCharSet &&
           a.lfQuality == b.lfQuality && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && std::wcscmp(a.lfFaceName, b.lfFaceName) == 0;
}

}  // namespace

HFONT HoldFont(const LOGFONTW& log) {
    for (HeldFont& held : Held())
        if (SameFont(held.log, log)) {
            ++held.holds;
            return held.font;
        }
    HFONT font = CreateFontIndirectW(&log);
    // A failed creation is not kept, so the next request tries again.
    if (font) Held().push_back({log, font, 1});
    return font;
}

void ReleaseFont(HFONT font) {
    auto& fonts = Held();
    for (auto held = fonts.begin(); held != fonts.end(); ++held)
        if (held->font == font) {
            // Held twice, a font survives the first release (2 to 1).
            if (--held->holds == 0) {
                DeleteObject(font);
                fonts.erase(held);
            }
            return;
        }
}

}  // namespace vcl::win32
