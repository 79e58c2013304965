#include "cli/terminal_text.h"

#include "core/unicode_text.h"

namespace zarbel::cli {

// On Windows the arguments and the console already speak the ANSI code page,
// which is code page 932 on the systems this program serves.
void InitTerminalText() {}

std::optional<std::string> FromTerminal(std::string_view text) { return std::string(text); }

// Arguments come in the ANSI code page already: nothing is left without a
// form but what the system turned into "?" before the program saw it.
std::string NoCp932FormReason(std::string_view) { return NoCp932FormMessage(U'\uFFFD'); }

std::string ToTerminal(std::string_view cp932) { return std::string(cp932); }

}  // namespace zarbel::cli
