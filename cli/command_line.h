#pragma once
// The command line of zarbel-cli, parsed into one command.

#include <optional>
#include <string>
#include <vector>

#include "core/entry_writer.h"

namespace zarbel::cli {

enum class CommandKind { Help, List, Propose, Add, Reset };

struct Command {
    CommandKind kind = CommandKind::Help;
    std::optional<std::string> folder;  // -C DIR, as given
    // propose: the text in code page 932; "-" reads standard input.
    std::string text;
    bool textFromInput = false;
    // propose -z: a NUL after each field instead of a line end, for texts
    // that hold line breaks.
    bool nulAfterFields = false;
    // add: the request; data file and template left empty take the defaults.
    SiteEntryRequest request;
    bool dataGiven = false;
    bool templateGiven = false;
};

struct ParseResult {
    std::optional<Command> command;
    std::string error;  // why the line is a usage error, in the locale's encoding
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const UsageText;

}  // namespace zarbel::cli
