#pragma once

namespace vcl::qt {

// Maps the system's Japanese font names to the installed IPA fonts.
void InstallFontSubstitutes();

}  // namespace vcl::qt
