#include "core/site_proposal.h"

#include "core/text.h"

namespace zarbel {

namespace {

constexpr std::string_view kMarker = "http://";

// A position is the second byte of a double-byte character when an odd run
// of lead-range bytes stands right before it: any other byte ends a
// character, so the run starts on a boundary and pairs up from there.
bool IsSecondByte(std::string_view text, std::size_t position) {
    std::size_t run = 0;
    while (run < position && IsLeadByte(static_cast<unsigned char>(text[position - run - 1]))) ++run;
    return run % 2 == 1;
}

bool HoldsMarker(std::string_view text) {
    for (std::size_t at = text.find(kMarker); at != std::string_view::npos; at = text.find(kMarker, at + 1))
        if (!IsSecondByte(text, at)) return true;
    return false;
}

}  // namespace

std::optional<SiteProposal> ProposeSite(const std::optional<std::string_view>& text) {
    if (!text) return std::nullopt;
    if (!HoldsMarker(*text)) return std::nullopt;
    SiteProposal proposal;
    proposal.Url = TrimText(*text);
    proposal.SiteName = DeriveSiteName(*text);
    return proposal;
}

std::string DeriveSiteName(std::string_view text) {
    std::string name = TrimText(text);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(byte)) {
            ++i;  // a second byte is part of its character, never a "\"
        } else if (IsForbiddenSiteNameByte(byte)) {
            name[i] = '-';
        }
    }
    return name;
}

}  // namespace zarbel
