#pragma once
// The site proposed from clipboard text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zarbel {

struct SiteProposal {
    std::string Url;
    std::string SiteName;
};

// A proposal when the text holds "http://" on a character boundary; the
// clipboard's "no text" is nullopt.
std::optional<SiteProposal> ProposeSite(const std::optional<std::string_view>& text);

// The same for a text given up by the caller: the Url keeps its bytes, so a
// long text is not copied once more.
std::optional<SiteProposal> ProposeSiteFromOwnedText(std::string&& text);

// Each forbidden character standing as a character of its own becomes "-";
// the result is trimmed.
std::string DeriveSiteName(std::string_view text);

// For a text too long to be held twice: whether it gives a proposal, whose
// URL is TrimmedView(text) where it stands and whose site name
// DeriveSiteNameInPieces hands over a few KiB at a time, in order (a piece
// may end between the two bytes of a character).
bool GivesProposal(std::string_view text);
void DeriveSiteNameInPieces(std::string_view text, const std::function<void(std::string_view)>& take);

}  // namespace zarbel
