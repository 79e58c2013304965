#pragma once
// The fonts the controls are given, one system font for each face, size and
// character set: a form's controls share the form's font, and making a font
// once for each of them cost Wine a face lookup each time.

#include "vcl/win_types.h"

namespace vcl::win32 {

// The shared font for log; each call holds it once more.
HFONT HoldFont(const LOGFONTW& log);
// Lets go of one hold; the font goes with its last.
void ReleaseFont(HFONT font);

}  // namespace vcl::win32
