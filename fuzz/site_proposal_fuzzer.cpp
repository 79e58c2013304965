// ProposeSite, DeriveSiteName and the forbidden-character check on arbitrary
// bytes, against a plain walk over the text's characters: a lead byte 0x81
// to 0x9F or 0xE0 to 0xFC takes the byte after it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/site_proposal.h"
#include "core/text.h"

namespace {

bool Lead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool Forbidden(unsigned char byte) { return std::string_view("/+*?\\:<>").find(static_cast<char>(byte)) != std::string_view::npos; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    return text;
}

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view trimmed = Trimmed(text);

    // The site name: as long as the trimmed text, every character whole and
    // in place, each forbidden character standing alone a "-".
    const std::string name = zarbel::DeriveSiteName(text);
    Require(name.size() == trimmed.size());
    bool forbiddenInText = false;
    bool markerAtBoundary = false;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const auto byte = static_cast<unsigned char>(trimmed[i]);
        if (Lead(byte)) {
            Require(name[i] == trimmed[i]);
            if (i + 1 < trimmed.size()) Require(name[i + 1] == trimmed[i + 1]);
            ++i;
            continue;
        }
        Require(name[i] == (Forbidden(byte) ? '-' : trimmed[i]));
    }
    Require(zarbel::TrimText(name) == name);
    Require(!zarbel::HoldsForbiddenChar(name));

    // The check and the marker search on the untrimmed text, character by
    // character from its start.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text.compare(i, 7, "http://") == 0) markerAtBoundary = true;
        if (Lead(byte)) {
            ++i;
            continue;
        }
        if (Forbidden(byte)) forbiddenInText = true;
    }
    Require(zarbel::HoldsForbiddenChar(text) == forbiddenInText);

    const auto proposal = zarbel::ProposeSite(text);
    Require(proposal.has_value() == markerAtBoundary);
    if (proposal) {
        Require(proposal->Url == trimmed);
        Require(proposal->SiteName == name);
    }
    const auto owned = zarbel::ProposeSiteFromOwnedText(std::string(text));
    Require(owned.has_value() == proposal.has_value());
    if (owned) Require(owned->Url == proposal->Url && owned->SiteName == proposal->SiteName);
    return 0;
}
