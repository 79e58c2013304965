#pragma once
// Text crossing the terminal. On POSIX, arguments, standard input and output
// are in the locale's encoding. On Windows, arguments come from the wide
// command line, standard input and output to a pipe or file are code page
// 932 bytes, and output to a console goes to it as Unicode. The core's texts
// are code page 932.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarbel::cli {

// Reads the locale and readies the standard streams; call once first.
void InitTerminalText();

// The program's arguments after its name, in the form ArgumentToCp932 takes.
std::vector<std::string> TerminalArguments(int argc, char** argv);

// nullopt when the argument has no code page 932 form.
std::optional<std::string> ArgumentToCp932(std::string_view argument);

// Standard input's bytes for the core; nullopt when they have no code page
// 932 form.
std::optional<std::string> InputToCp932(std::string_view input);

// Enters the folder an argument names.
bool EnterFolder(const std::string& argument);

// Why ArgumentToCp932 or InputToCp932 gave nothing: the window's words,
// showing the first character without a code page 932 form, in the form
// WriteMessage takes.
std::string NoCp932FormReason(std::string_view text);

// A code page 932 text in the form WriteTerminal takes. Characters without a
// form in the locale's encoding become "?".
std::string ToTerminal(std::string_view cp932);

// Writes text made by ToTerminal, or plain ASCII.
void WriteTerminal(std::FILE* stream, std::string_view text);

// Writes a message that may quote arguments: in the locale's encoding on
// POSIX, in UTF-8 on Windows, where a console shows every character of it
// and a pipe or file gets its code page 932 form ("?" for a character
// without one).
void WriteMessage(std::FILE* stream, std::string_view message);

}  // namespace zarbel::cli
