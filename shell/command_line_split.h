#pragma once
// The raw command line as the system hands it over, split into its tokens,
// and the start-up switch read from the first argument.

#include <string>
#include <string_view>
#include <vector>

namespace zarbel::shell {

// Splits a raw command line, program name included, into its tokens.
// Runs of bytes 0x01 to 0x20 separate tokens; a double quote opens or closes
// a quoted stretch, in which those bytes belong to the token, and is dropped;
// an empty "" pair in front of a token is skipped. A zero byte ends the line.
std::vector<std::string> SplitCommandLine(std::string_view raw);

// The program's first argument ("" when there is none): on Windows from the
// system's command line, split as above; elsewhere argv[1].
std::string FirstArgument(int argc, char** argv);

// True when the first argument, with only A to Z lowered, is exactly "/m".
bool ShowsWindowAtStart(std::string_view firstArgument);

}  // namespace zarbel::shell
