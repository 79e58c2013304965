/*
 * Converts between the locale's encoding and code page 932, with UTF-8 as the middle step.
 * InitTerminalText settles the character set in g_otherCodeset and the conversions read it: while
 * it is empty, text counts as UTF-8 already and iconv is skipped. Arguments and input are
 * converted strictly, so one bad byte refuses the whole text; output is converted lossily.
 */
#include "cli/terminal_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "core/system/code_page.h"
#include "core/unicode_text.h"

namespace zarbel::cli {

namespace {

// The locale's character set when it is neither UTF-8 nor plain ASCII; the C
// locale's ASCII is taken as UTF-8, as current tools do.
std::string g_otherCodeset;

bool IsUtf8Like(const char* codeset) {
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
           std::strcmp(codeset, "ASCII") == 0;
}

// Gives nullopt when iconv_open does not support the pair, when the output room runs out or,
// unless lossy, at the first input iconv rejects.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text, bool lossy) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (!lossy || errno == E2BIG || outLeft == 0) {
            ok = false;
            break;
        }
        ++in;
        --inLeft;
        *outPtr++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    // outLeft counts the unused tail: 3 input bytes get 28 bytes of room, and if 3 are written, 25
    // are left and the text is cut to 3.
    out.resize(out.size() - outLeft);
    return out;
}

std::string Utf8ToTerminal(const std::string& utf8) {
    if (g_otherCodeset.empty()) return utf8;
    return Convert(g_otherCodeset.c_str(), "UTF-8", utf8, true).value_or(std::string());
}

}  // namespace

void InitTerminalText() {
    // Without this the process stays in the C locale, and nl_langinfo reports that one's character
    // set, not the user's.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && !IsUtf8Like(codeset)) g_otherCodeset = codeset;
}

std::vector<std::string> TerminalArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::optional<std::string> ArgumentToCp932(std::string_view text) {
    if (g_otherCodeset.empty()) return system::Utf8ToCp932(text);
    const auto utf8 = Convert("UTF-8", g_otherCodeset.c_str(), text, false);
    if (!utf8) return std::nullopt;
    return system::Utf8ToCp932(*utf8);
}

std::optional<std::string> InputToCp932(std::string_view input) { return ArgumentToCp932(input); }

bool EnterFolder(const std::string& argument) { return chdir(argument.c_str()) == 0; }

std::string NoCp932FormReason(std::string_view text) {
    // Stays empty when the text is not valid in the locale's encoding; the message then names
    // U+FFFD.
    std::optional<char32_t> missing;
    if (g_otherCodeset.empty()) {
        missing = FirstCharWithoutCp932Form(text);
    } else if (const auto utf8 = Convert("UTF-8", g_otherCodeset.c_str(), text, false)) {
        missing = FirstCharWithoutCp932Form(*utf8);
    }
    return Utf8ToTerminal(NoCp932FormMessageUtf8(missing.value_or(U'\uFFFD')));
}

std::string ToTerminal(std::string_view cp932) { return Utf8ToTerminal(system::Cp932ToUtf8Lossy(cp932)); }

void WriteTerminal(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

void WriteMessage(std::FILE* stream, std::string_view message) { WriteTerminal(stream, message); }

}  // namespace zarbel::cli
