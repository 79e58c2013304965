#pragma once
// A file name as zarbel-cli shows it. A name may hold control characters,
// an escape sequence among them, which a terminal would obey: there each
// one is shown as a backslash and three octal digits ("\033" for ESC), and
// a backslash as two, so that every name reads back unambiguously. To a
// pipe or a file the name goes as it is.

#include <string>
#include <string_view>

namespace zarbel::cli {

// Whether standard output is a terminal (on Windows, a console).
bool StandardOutputIsTerminal();

// The code page 932 name with its control characters and backslashes
// escaped.
std::string EscapedName(std::string_view cp932);

}  // namespace zarbel::cli
