#include "shell/command_line_split.h"

namespace zarbel::shell {

namespace {

bool IsSeparator(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x01 && value <= 0x20;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view raw) {
    // The system's line is a C string: nothing after a zero byte counts.
    raw = raw.substr(0, raw.find('\0'));

    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (true) {
        // Separators and empty "" pairs before a token, in any mix.
        while (true) {
            while (at < raw.size() && IsSeparator(raw[at])) ++at;
            if (raw.compare(at, 2, "\"\"") != 0) break;
            at += 2;
        }
        if (at == raw.size()) break;

        std::string token;
        bool quoted = false;
        for (; at < raw.size() && (quoted || !IsSeparator(raw[at])); ++at) {
            if (raw[at] == '"')
                quoted = !quoted;
            else
                token += raw[at];
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool ShowsWindowAtStart(std::string_view firstArgument) {
    std::string lowered(firstArgument);
    for (char& byte : lowered) {
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
    }
    return lowered == "/m";
}

}  // namespace zarbel::shell
