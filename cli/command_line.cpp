/*
 * Walks the argument list once and turns it into either a filled Command or the reason the line is
 * refused. ParseCommandLine moves one index over an optional leading folder and the command name,
 * settles the short commands itself, and hands the begun Command and the index to ParseAdd for
 * add. Texts and option values are converted to code page 932 on the way in, while the folder
 * stays as given. The first error ends parsing, so a half-filled Command never reaches the caller.
 */
#include "cli/command_line.h"

#include <cstddef>

#include "cli/terminal_text.h"

namespace zarbel::cli {

const char* const UsageText =
    "usage: zarbel-cli [-C DIR] COMMAND\n"
    "  list                       data files and templates of the working folder;\n"
    "                             the default choice marked '* '\n"
    "  propose [-z] TEXT          site name and URL proposed for TEXT, one a line,\n"
    "                             or each followed by a NUL with -z\n"
    "                             (TEXT '-' reads standard input)\n"
    "  add --name NAME --url URL [--data FILE] [--template FILE | --range START END]\n"
    "                             append one site entry to a data file\n"
    "  reset                      write zarbel.dat anew with a bare header\n"
    "  --help                     this text\n"
    "The working folder is the current directory, or DIR.\n";

namespace {

// The empty optional marks the refusal; successful returns carry a Command and an empty error.
ParseResult Usage(std::string why) { return {std::nullopt, std::move(why)}; }

// Converts an argument for the core; empty optional when it has no code page
// 932 form.
std::optional<std::string> Field(const std::string& argument) { return ArgumentToCp932(argument); }

// A file of the working folder is named, never reached by a path.
bool HoldsPathSeparator(const std::string& name) {
#ifdef _WIN32
    return name.find_first_of("/\\") != std::string::npos;
#else
    return name.find('/') != std::string::npos;
#endif
}

ParseResult ParseAdd(Command command, const std::vector<std::string>& args, std::size_t at) {
    bool nameGiven = false;
    bool urlGiven = false;
    bool rangeGiven = false;
    // Moves at onto the value and leaves it there; the loop's own step then passes it. The next
    // argument is taken whatever it looks like, so "--name --url" makes "--url" the site name.
    auto take = [&](std::string& into, const std::string& option) -> std::optional<std::string> {
        if (at + 1 >= args.size()) return "option " + option + " needs a value";
        auto value = Field(args[++at]);
        if (!value) return "the value of " + option + ": " + NoCp932FormReason(args[at]);
        into = std::move(*value);
        return std::nullopt;
    };
    for (; at < args.size(); ++at) {
        // Refers to the option's own element, so messages still name the option after take has
        // moved at.
        const std::string& option = args[at];
        std::optional<std::string> error;
        bool* given = nullptr;
        if (option == "--name") {
            given = &nameGiven;
            error = take(command.request.SiteName, option);
        } else if (option == "--url") {
            given = &urlGiven;
            error = take(command.request.Url, option);
        } else if (option == "--data" || option == "--template") {
            const bool data = option == "--data";
            given = data ? &command.dataGiven : &command.templateGiven;
            // Looks ahead without moving at. With no argument left the test is skipped, and take
            // reports the missing value.
            if (at + 1 < args.size() && HoldsPathSeparator(args[at + 1]))
                return Usage("the value of " + option + " is a file name in the working folder, not a path");
            error = take(data ? command.request.DataFileName : command.request.TemplateName, option);
        } else if (option == "--range") {
            // Takes two values: with --range at index 3, START is read at 4 and END at 5, and the
            // loop goes on at 6.
            given = &rangeGiven;
            error = take(command.request.StartMarker, option);
            if (!error) error = take(command.request.EndMarker, option);
            command.request.Mode = RangeMode;
        } else {
            return Usage("unknown option for add: " + option);
        }
        if (error) return Usage(*error);
        // Tested after the values are taken, so a repeated option lacking its value is reported as
        // lacking it. The overwritten field does not matter, as the Command is dropped.
        if (*given) return Usage("option " + option + " given twice");
        *given = true;
    }
    // The flags record presence, not content: an empty name or URL passes here.
    if (!nameGiven || !urlGiven) return Usage("add needs --name and --url");
    // Checked after the loop, so the order of the two options makes no difference.
    if (command.templateGiven && rangeGiven) return Usage("--template and --range exclude each other");
    return {std::move(command), {}};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    Command command;
    std::size_t at = 0;
    // Recognised only ahead of the command name.
    if (at < args.size() && args[at] == "-C") {
        if (at + 1 >= args.size()) return Usage("-C needs a folder");
        command.folder = args[at + 1];
        at += 2;
    }
    if (at >= args.size()) return Usage("no command given");
    const std::string& name = args[at++];
    const std::size_t rest = args.size() - at;
    if (name == "--help" || name == "-h") {
        command.kind = CommandKind::Help;
        return {std::move(command), {}};
    }
    if (name == "list" || name == "reset") {
        if (rest != 0) return Usage(name + " takes no arguments");
        command.kind = name == "list" ? CommandKind::List : CommandKind::Reset;
        return {std::move(command), {}};
    }
    if (name == "propose") {
        if (rest >= 1 && args[at] == "-z") {
            command.nulAfterFields = true;
            ++at;
        }
        // Counted afresh because -z may have moved at: "propose -z" alone leaves 0 and is refused,
        // "propose -z -z" leaves 1 and takes "-z" as the text.
        if (args.size() - at != 1) return Usage("propose takes one TEXT");
        command.kind = CommandKind::Propose;
        if (args[at] == "-") {
            command.textFromInput = true;
        } else {
            auto text = Field(args[at]);
            if (!text) return Usage("TEXT: " + NoCp932FormReason(args[at]));
            command.text = std::move(*text);
        }
        return {std::move(command), {}};
    }
    if (name == "add") {
        command.kind = CommandKind::Add;
        return ParseAdd(std::move(command), args, at);
    }
    return Usage("unknown command: " + name);
}

}  // namespace zarbel::cli
