#include "cli/commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "cli/stop_signals.h"
#include "cli/terminal_text.h"
#include "core/data_file_header.h"
#include "core/folder_catalogue.h"
#include "core/long_text_scan.h"
#include "core/site_proposal.h"
#include "core/system/stop_request.h"

namespace zarbel::cli {

namespace {

// Lines gathered in pieces of 64 KiB: a folder may list many thousands.
void PrintList(const char* heading, const std::vector<std::string>& names, std::int32_t choice) {
    std::string out = heading;
    out += '\n';
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += static_cast<std::int32_t>(i) == choice ? "* " : "  ";
        out += ToTerminal(names[i]);
        out += '\n';
        if (out.size() >= (1u << 16)) {
            WriteTerminal(stdout, out);
            out.clear();
        }
    }
    WriteTerminal(stdout, out);
}

void PrintError(std::string_view cp932) {
    const std::string text = ToTerminal(cp932) + "\n";
    WriteTerminal(stderr, text);
}

// Read in large blocks, into room for the whole file when it is one (the
// text may be hundreds of megabytes), and converted in one go; the bytes as
// read are given back before the proposal needs room of its own.
// Without a code page 932 form, why goes to failure.
std::optional<std::string> ReadStandardInput(std::string& failure) {
    std::size_t size = std::size_t{1} << 20;
    struct stat info {};
    if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        size = static_cast<std::size_t>(info.st_size) + 1;
    std::unique_ptr<char[]> bytes(new char[size]);
    std::size_t used = 0;
    for (;;) {
        if (used == size) {
            std::unique_ptr<char[]> larger(new char[size * 2]);
            std::memcpy(larger.get(), bytes.get(), used);
            bytes = std::move(larger);
            size *= 2;
        }
        const std::size_t got = std::fread(bytes.get() + used, 1, size - used, stdin);
        used += got;
        if (got == 0) break;
    }
    const std::string_view read(bytes.get(), used);
    auto converted = InputToCp932(read);
    if (!converted) failure = NoCp932FormReason(read);
    return converted;
}

// メモリが足りませんでした.
constexpr std::string_view kOutOfMemoryMessage =
    "\x83\x81\x83\x82\x83\x8A\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD.";

// A command that runs out of memory says so and ends with a status of its
// own; whatever it held is given back on the way out.
template <typename Run>
int WithinMemory(Run run) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        PrintError(kOutOfMemoryMessage);
        return ExitOutOfMemory;
    }
}

void WriteOut(const std::string& text) { WriteTerminal(stdout, text); }

// Converts and writes a long text piece by piece, each cut between two
// characters, so that no second copy of the whole is made. The pieces are of
// about one size, so each can take over the room the one before gave back.
void WriteTerminalField(std::string_view cp932, char end) {
    constexpr std::size_t kPiece = std::size_t{8} << 20;
    const std::size_t pieces = std::max<std::size_t>(1, cp932.size() / kPiece);
    const std::size_t size = cp932.size() / pieces + 1;
    while (cp932.size() > size) {
        std::size_t cut = size;
        if (IsSecondByte(cp932, cut)) --cut;
        WriteOut(ToTerminal(cp932.substr(0, cut)));
        cp932.remove_prefix(cut);
    }
    WriteOut(ToTerminal(cp932) + end);
}

int ProposeAndPrint(const Command& command) {
    std::string text = command.text;
    if (command.textFromInput) {
        std::string failure;
        auto input = ReadStandardInput(failure);
        if (!input) {
            WriteMessage(stderr, "zarbel-cli: the text: " + failure + "\n");
            return ExitUsage;
        }
        text = std::move(*input);
    }
    const auto proposal = ProposeSiteFromOwnedText(std::move(text));
    if (!proposal) return ExitNoProposal;
    const char end = command.nulAfterFields ? '\0' : '\n';
    WriteTerminalField(proposal->SiteName, end);
    WriteTerminalField(proposal->Url, end);
    return ExitOk;
}

int AddAndTell(const Command& command) {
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
    // Stopped by a signal, the process ends by it and says nothing.
    if (result != EntryResult::Added && !system::StopRequested()) PrintError(EntryResultMessage(result));
    return ExitStatusFor(result);
}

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
        case EntryResult::DataFileBusy: return 11;
    }
    return ExitUsage;
}

int RunList() {
    return WithinMemory([] {
        const FolderCatalogue catalogue = BuildFolderCatalogue();
        PrintList("data files:", catalogue.DataFileNames, catalogue.DataFileChoice);
        PrintList("templates:", catalogue.TemplateNames, catalogue.TemplateChoice);
        return ExitOk;
    });
}

int RunPropose(const Command& command) {
    return WithinMemory([&command] { return ProposeAndPrint(command); });
}

int RunAdd(const Command& command) {
    CatchStopSignals();
    const int status = WithinMemory([&command] { return AddAndTell(command); });
    // Stopped midway: the entry is taken back and the signal ends the process.
    if (status != ExitOk) EndIfStopped();
    return status;
}

int RunReset() {
    CatchStopSignals();
    const ResetResult result = ResetOwnDataFile(CaptureWorkFolder());
    if (result != ResetResult::Reset) EndIfStopped();
    if (result == ResetResult::Busy) {
        PrintError(ResetBusyMessage);
        return ExitResetBusy;
    }
    if (result != ResetResult::Reset) {
        PrintError(ResetFailedMessage);
        return ExitResetFailed;
    }
    WriteTerminal(stdout, ToTerminal(ResetDoneMessage) + "\n");
    return ExitOk;
}

}  // namespace zarbel::cli
