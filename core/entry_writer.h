#pragma once
// Appends one site entry, built line by line from a template, to a data file.

#include <string>
#include <string_view>

namespace zarbel {

// The template the cut-out-range mode always uses.
inline constexpr std::string_view DefaultTemplateFile = "default.tpl";

enum class EntryMode { TemplateMode, RangeMode };
inline constexpr EntryMode TemplateMode = EntryMode::TemplateMode;
inline constexpr EntryMode RangeMode = EntryMode::RangeMode;

struct SiteEntryRequest {
    std::string SiteName;
    std::string Url;
    EntryMode Mode = TemplateMode;
    std::string TemplateName;
    std::string DataFileName;
    std::string StartMarker;
    std::string EndMarker;
};

enum class EntryResult {
    Added,
    ForbiddenCharInSiteName,
    SiteNameMissing,
    UrlMissing,
    TemplateNotOpened,
    DataFileNotOpened,
    TemplateTooShort,
    LineBreakInField,
    DataFileNotWritten,
    DataFileBusy,
};

// The message shown for a result, in code page 932; empty for Added.
std::string_view EntryResultMessage(EntryResult result);

// Names are those of the working folder's listing; each is found again as the
// entry it came from. While it writes, the add holds the data file under a
// lock that other adds and the reset wait for (DataFileBusy when they wait
// too long); a stop request takes its bytes back (DataFileNotWritten).
[[nodiscard]] EntryResult AddSiteEntry(std::string_view workFolder, const SiteEntryRequest& request);

}  // namespace zarbel
