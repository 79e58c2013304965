#pragma once
// Text as the window system and the terminal hold it, in UTF-8, against its
// code page 932 form: the character that has none, the message naming it,
// and the site proposal made from such text.

#include <optional>
#include <string>
#include <string_view>

#include "core/site_proposal.h"

namespace zarbel {

// The first character without a code page 932 form (an invalid byte counts
// as U+FFFD); nullopt when the whole text has one.
std::optional<char32_t> FirstCharWithoutCp932Form(std::string_view utf8);

// "Shift-JISで表せない文字「é」(U+00E9)は使えません." in UTF-8, the one
// message of the program that is not code page 932: the character it shows
// has no form there. A character that would hide or reorder the words or
// join the bracket (a control, a combining mark, U+FFFD for an invalid
// byte) is named by its code point alone.
std::string NoCp932FormMessageUtf8(char32_t character);

// ProposeSite for UTF-8 text, with the fields in UTF-8. A character without
// a code page 932 form stays in the fields as it came, never as "?", so that
// the add can refuse it by name.
std::optional<SiteProposal> ProposeSiteUtf8(std::optional<std::string_view> utf8);

// Each line break (CR LF, CR or LF) as one blank: a one-line field shows
// what is written.
std::string LineBreaksAsBlanks(std::string text);

}  // namespace zarbel
