#pragma once
// Text crossing the terminal: arguments and output are in the locale's
// encoding, the core's texts in code page 932.

#include <optional>
#include <string>
#include <string_view>

namespace zarbel::cli {

// Reads the locale; call once before any conversion.
void InitTerminalText();

// nullopt when the text has no code page 932 form.
std::optional<std::string> FromTerminal(std::string_view text);

// Why FromTerminal gave nothing: the words the window uses, naming the
// first character without a code page 932 form, for the terminal.
std::string NoCp932FormReason(std::string_view text);

// Characters without a form in the locale's encoding become "?".
std::string ToTerminal(std::string_view cp932);

}  // namespace zarbel::cli
