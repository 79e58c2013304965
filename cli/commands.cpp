#include "cli/commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "cli/shown_name.h"
#include "cli/stop_signals.h"
#include "cli/terminal_text.h"
#include "core/data_file_header.h"
#include "core/folder_catalogue.h"
#include "core/long_text_scan.h"
#include "core/site_proposal.h"
#include "core/text.h"
#include "core/system/stop_request.h"

namespace zarbel::cli {

namespace {

// Lines gathered in pieces of 64 KiB: a folder may list many thousands.
void PrintList(const char* heading, const std::vector<std::string>& names, std::int32_t choice) {
    const bool terminal = StandardOutputIsTerminal();
    std::string out = heading;
    out += '\n';
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += static_cast<std::int32_t>(i) == choice ? "* " : "  ";
        out += ToTerminal(terminal ? EscapedName(names[i]) : names[i]);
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

// A piece of standard input may end behind a byte below 0x80 other than a
// digit: such a byte ends its character in UTF-8, in code page 932 and in
// every other encoding a locale uses (a digit may stand inside a four-byte
// character of GB18030). Looks from the end down to from; 0 when none.
std::size_t CutBehindCharacterEnd(std::string_view bytes, std::size_t from) {
    for (std::size_t at = bytes.size(); at > from; --at) {
        const auto byte = static_cast<unsigned char>(bytes[at - 1]);
        if (byte < 0x80 && (byte < '0' || byte > '9')) return at;
    }
    return 0;
}

// Read and converted a few MiB at a time, so that the text is held once: in
// room for the whole file when it is one (the text may be a gigabyte), else
// in blocks joined at the end, each given back once copied.
// Without a code page 932 form, why goes to failure.
std::optional<std::string> ReadStandardInput(std::string& failure) {
    constexpr std::size_t kPiece = std::size_t{4} << 20;
    constexpr std::size_t kBlock = std::size_t{64} << 20;
    std::size_t room = kBlock;
    struct stat info {};
    // Code page 932 takes no more bytes than the text as read.
    if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        room = std::max(room, static_cast<std::size_t>(info.st_size));
    std::vector<std::string> blocks(1);
    blocks.back().reserve(room);
    std::string pending;
    for (bool atEnd = false; !atEnd;) {
        const std::size_t held = pending.size();
        pending.resize(held + kPiece);
        const std::size_t got = std::fread(pending.data() + held, 1, kPiece, stdin);
        pending.resize(held + got);
        atEnd = got == 0;
        const std::size_t cut = atEnd ? pending.size() : CutBehindCharacterEnd(pending, held);
        if (cut == 0) continue;
        const std::string_view piece(pending.data(), cut);
        const auto converted = InputToCp932(piece);
        if (!converted) {
            failure = NoCp932FormReason(piece);
            return std::nullopt;
        }
        if (blocks.back().size() + converted->size() > blocks.back().capacity()) {
            blocks.emplace_back();
            blocks.back().reserve(std::max(kBlock, converted->size()));
        }
        blocks.back() += *converted;
        pending.erase(0, cut);
    }
    if (blocks.size() == 1) return std::move(blocks.back());
    std::size_t size = 0;
    for (const std::string& block : blocks) size += block.size();
    std::string text;
    text.reserve(size);
    for (std::string& block : blocks) {
        text += block;
        std::string().swap(block);
    }
    return text;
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

// Gathers a field and writes it converted a piece of about 1 MiB at a time,
// each cut between two characters, so that no second copy of a long field
// is made.
class TerminalField {
public:
    void Add(std::string_view cp932) {
        while (!cp932.empty()) {
            const std::size_t taken = std::min(cp932.size(), kPiece - pending_.size());
            pending_.append(cp932.substr(0, taken));
            cp932.remove_prefix(taken);
            if (pending_.size() == kPiece) WritePiece();
        }
    }
    void End(char end) {
        WriteOut(ToTerminal(pending_) + end);
        pending_.clear();
    }

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    void WritePiece() {
        std::size_t cut = pending_.size();
        if (IsLeadByte(static_cast<unsigned char>(pending_[cut - 1])) && !IsSecondByte(pending_, cut - 1)) --cut;
        WriteOut(ToTerminal(std::string_view(pending_).substr(0, cut)));
        pending_.erase(0, cut);
    }

    std::string pending_;
};

// The text is held once: the URL is written from where it stands in it, the
// site name as it is derived.
int ProposeAndPrint(const Command& command) {
    std::string input;
    const std::string* text = &command.text;
    if (command.textFromInput) {
        std::string failure;
        auto read = ReadStandardInput(failure);
        if (!read) {
            WriteMessage(stderr, "zarbel-cli: the text: " + failure + "\n");
            return ExitUsage;
        }
        input = std::move(*read);
        text = &input;
    }
    if (!GivesProposal(*text)) return ExitNoProposal;
    const char end = command.nulAfterFields ? '\0' : '\n';
    TerminalField field;
    DeriveSiteNameInPieces(*text, [&field](std::string_view piece) { field.Add(piece); });
    field.End(end);
    field.Add(TrimmedView(*text));
    field.End(end);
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
