#include "core/site_proposal.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/long_text_scan.h"
#include "core/text.h"

namespace zarbel {

namespace {

constexpr std::string_view kMarker = "http://";

bool HoldsMarker(std::string_view text) {
    return FindOnCharacterBoundary(text, kMarker) != std::string_view::npos;
}

}  // namespace

bool GivesProposal(std::string_view text) { return HoldsMarker(text); }

std::optional<SiteProposal> ProposeSite(const std::optional<std::string_view>& text) {
    if (!text) return std::nullopt;
    if (!HoldsMarker(*text)) return std::nullopt;
    SiteProposal proposal;
    proposal.Url = TrimText(*text);
    proposal.SiteName = DeriveSiteName(*text);
    return proposal;
}

std::optional<SiteProposal> ProposeSiteFromOwnedText(std::string&& text) {
    if (!HoldsMarker(text)) return std::nullopt;
    SiteProposal proposal;
    proposal.SiteName = DeriveSiteName(text);
    // Trimmed where it stands: the end cut off, then the start.
    const std::string_view trimmed = TrimmedView(text);
    const auto begin = static_cast<std::size_t>(trimmed.data() - text.data());
    text.resize(begin + trimmed.size());
    text.erase(0, begin);
    proposal.Url = std::move(text);
    return proposal;
}

void DeriveSiteNameInPieces(std::string_view text, const std::function<void(std::string_view)>& take) {
    const std::string_view trimmed = TrimmedView(text);
    // Block by block through a small buffer, so that each byte of a long text
    // is read once and written once.
    static const ReplaceForbiddenBlocksFn replaceBlocks = FastestReplaceForbiddenBlocks();
    std::uint64_t carried = 0;
    std::size_t at = 0;
    char piece[4096];
    while (true) {
        const std::size_t taken =
            replaceBlocks(trimmed.data() + at, piece, std::min(sizeof piece, trimmed.size() - at), carried);
        if (taken == 0) break;
        take(std::string_view(piece, taken));
        at += taken;
    }
    // The last bytes one at a time, beginning behind a pending second byte.
    std::string tail;
    if (carried != 0 && at < trimmed.size()) tail.push_back(trimmed[at++]);
    for (; at < trimmed.size(); ++at) {
        const auto byte = static_cast<unsigned char>(trimmed[at]);
        if (IsLeadByte(byte) && at + 1 < trimmed.size()) {
            // a second byte is part of its character, never a "\"
            tail.push_back(trimmed[at++]);
            tail.push_back(trimmed[at]);
        } else {
            tail.push_back(IsForbiddenSiteNameByte(byte) ? '-' : trimmed[at]);
        }
    }
    if (!tail.empty()) take(tail);
}

std::string DeriveSiteName(std::string_view text) {
    std::string name;
    name.reserve(TrimmedView(text).size());
    DeriveSiteNameInPieces(text, [&name](std::string_view piece) { name.append(piece); });
    return name;
}

}  // namespace zarbel
