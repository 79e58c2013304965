#include "cli/commands.h"

#include <algorithm>
#include <cstdio>

#include "cli/terminal_text.h"
#include "core/data_file_header.h"
#include "core/folder_catalogue.h"
#include "core/site_proposal.h"

namespace zarbel::cli {

namespace {

void PrintList(const char* heading, const std::vector<std::string>& names, std::int32_t choice) {
    std::string out = heading;
    out += '\n';
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += static_cast<std::int32_t>(i) == choice ? "* " : "  ";
        out += ToTerminal(names[i]);
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void PrintError(std::string_view cp932) {
    const std::string text = ToTerminal(cp932) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Read in large blocks: the text may be hundreds of megabytes.
std::optional<std::string> ReadStandardInput() {
    std::string text;
    std::size_t used = 0;
    for (;;) {
        if (text.size() - used < (1u << 16)) text.resize(std::max<std::size_t>(text.size() * 2, 1u << 20));
        const std::size_t got = std::fread(text.data() + used, 1, text.size() - used, stdin);
        used += got;
        if (got == 0) break;
    }
    text.resize(used);
    return FromTerminal(text);
}

void WriteOut(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

int ExitStatusFor(EntryResult result) {
    switch (result) {
        case EntryResult::Added: return 0;
        case EntryResult::ForbiddenCharInSiteName: return 2;
        case EntryResult::SiteNameMissing: return 3;
        case EntryResult::UrlMissing: return 4;
        case EntryResult::TemplateNotOpened: return 5;
        case EntryResult::DataFileNotOpened: return 6;
        case EntryResult::TemplateTooShort: return 7;
        case EntryResult::LineBreakInField: return 8;
        case EntryResult::DataFileNotWritten: return 9;
    }
    return ExitUsage;
}

int RunList() {
    const FolderCatalogue catalogue = BuildFolderCatalogue();
    PrintList("data files:", catalogue.DataFileNames, catalogue.DataFileChoice);
    PrintList("templates:", catalogue.TemplateNames, catalogue.TemplateChoice);
    return ExitOk;
}

int RunPropose(const Command& command) {
    std::optional<std::string> text = command.text;
    if (command.textFromInput) {
        text = ReadStandardInput();
        if (!text) {
            std::fputs("zarbel-cli: the text has no Shift-JIS (code page 932) form\n", stderr);
            return ExitUsage;
        }
    }
    const auto proposal = ProposeSite(std::string_view(*text));
    if (!proposal) return ExitNoProposal;
    // Each line converted and written on its own: no copy of both at once.
    WriteOut(ToTerminal(proposal->SiteName) + "\n");
    WriteOut(ToTerminal(proposal->Url) + "\n");
    return ExitOk;
}

int RunAdd(const Command& command) {
    SiteEntryRequest request = command.request;
    std::string workFolder;
    if (command.dataGiven && (command.templateGiven || request.Mode == RangeMode)) {
        workFolder = CaptureWorkFolder();
    } else {
        // The window's defaults: the catalogue's choices, or the empty name.
        const FolderCatalogue catalogue = BuildFolderCatalogue();
        workFolder = catalogue.WorkFolder;
        if (!command.dataGiven && catalogue.DataFileChoice >= 0)
            request.DataFileName = catalogue.DataFileNames[static_cast<std::size_t>(catalogue.DataFileChoice)];
        if (!command.templateGiven && catalogue.TemplateChoice >= 0)
            request.TemplateName = catalogue.TemplateNames[static_cast<std::size_t>(catalogue.TemplateChoice)];
    }
    const EntryResult result = AddSiteEntry(workFolder, request);
    if (result != EntryResult::Added) PrintError(EntryResultMessage(result));
    return ExitStatusFor(result);
}

int RunReset() {
    if (!ResetDataFile(CaptureWorkFolder())) {
        PrintError(ResetFailedMessage);
        return ExitResetFailed;
    }
    const std::string out = ToTerminal(ResetDoneMessage) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return ExitOk;
}

}  // namespace zarbel::cli
