#include "core/entry_writer.h"

#include <array>
#include <cstdint>
#include <new>

#include "core/data_file_writer.h"
#include "core/folder_catalogue.h"
#include "core/system/work_folder.h"
#include "core/template_reader.h"
#include "core/text.h"

namespace zarbel {

namespace {

constexpr int kRoleLines = 7;

// The template of the cut-out-range mode: "default.tpl", else the first
// listed name that upper-cases to it, as a file system without case would find.
system::File OpenDefaultTemplate(const system::Folder& folder, std::string_view workFolder) {
    system::File file = system::OpenForReading(folder, system::ResolveName(folder, DefaultTemplateFile));
    if (file.IsOpen()) return file;
    for (const auto& name : ListFolderFiles(workFolder, "*.tpl"))
        if (UpperCaseName(name) == "DEFAULT.TPL")
            return system::OpenForReading(folder, system::ResolveName(folder, name));
    return file;
}

// What the entry holds for a role line of the template: the copied line, or
// the field that replaces it.
std::string_view LineForRole(int number, const std::string& templateLine, const SiteEntryRequest& request) {
    switch (number) {
        case 2: return request.SiteName;
        case 3: return request.Url;
        case 5: return request.Mode == RangeMode ? std::string_view(request.StartMarker) : templateLine;
        case 7: return request.Mode == RangeMode ? std::string_view(request.EndMarker) : templateLine;
        default: return templateLine;
    }
}

bool IsReplaced(int number, EntryMode mode) {
    return number == 2 || number == 3 || (mode == RangeMode && (number == 5 || number == 7));
}

// Takes back what a failed add put into the data file, and only that: its
// own bytes while they still end the file, and the file itself when this add
// created it and left it empty. Programs that take no lock may append to the
// same file meanwhile; what they wrote always stays.
void TakeBack(system::LockedAppend& data, const system::Folder& folder, const system::ResolvedName& name,
              const system::AppendedBytes& appended) {
    if (!data.file.IsOpen()) {
        // A failed close: the bytes may have landed all the same.
        system::LockedAppend again = system::OpenForAppendingLocked(folder, name, false);
        if (again.outcome != system::OpenOutcome::Opened) return;
        data.file = std::move(again.file);
    }
    if (appended.count > 0 && appended.contiguous && data.file.Size() == appended.end)
        static_cast<void>(data.file.Truncate(appended.first));
    system::RemoveCreated(data);
}

}  // namespace

std::string_view EntryResultMessage(EntryResult result) {
    switch (result) {
        case EntryResult::Added:
            return {};
        case EntryResult::ForbiddenCharInSiteName:
            // サイト名に利用できない文字( / + * ? \ : < > )が含まれています.
            return "\x83T\x83\x43\x83g\x96\xBC\x82\xC9\x97\x98\x97p\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x95\xB6\x8E\x9A"
                   "( / + * ? \\ : < > )\x82\xAA\x8A\xDC\x82\xDC\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7.";
        case EntryResult::SiteNameMissing:
            // サイト名が入力されていません.
            return "\x83T\x83\x43\x83g\x96\xBC\x82\xAA\x93\xFC\x97\xCD\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9"
                   "\x82\xF1.";
        case EntryResult::UrlMissing:
            // URL が入力されていません.
            return "URL \x82\xAA\x93\xFC\x97\xCD\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1.";
        case EntryResult::TemplateNotOpened:
            // テンプレートが開けませんでした.
            return "\x83\x65\x83\x93\x83v\x83\x8C\x81[\x83g\x82\xAA\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82"
                   "\xB5\x82\xBD.";
        case EntryResult::DataFileNotOpened:
            // データファイルが作れませんでした.
            return "\x83\x66\x81[\x83^\x83t\x83@\x83\x43\x83\x8B\x82\xAA\x8D\xEC\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x82"
                   "\xC5\x82\xB5\x82\xBD.";
        case EntryResult::TemplateTooShort:
            // テンプレートが異常です.
            return "\x83\x65\x83\x93\x83v\x83\x8C\x81[\x83g\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7.";
        case EntryResult::LineBreakInField:
            // サイト名・URL・切り出し範囲に改行は使えません.
            return "\x83T\x83\x43\x83g\x96\xBC\x81\x45URL\x81\x45\x90\xD8\x82\xE8\x8Fo\x82\xB5\x94\xCD\x88\xCD\x82\xC9"
                   "\x89\xFC\x8Ds\x82\xCD\x8Eg\x82\xA6\x82\xDC\x82\xB9\x82\xF1.";
        case EntryResult::DataFileNotWritten:
            // データファイルに書き込めませんでした.
            return "\x83\x66\x81[\x83^\x83t\x83@\x83\x43\x83\x8B\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82"
                   "\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD.";
        case EntryResult::DataFileBusy:
            // データファイルが使用中で書けませんでした.
            return "\x83\x66\x81[\x83^\x83t\x83@\x83\x43\x83\x8B\x82\xAA\x8Eg\x97p\x92\x86\x82\xC5\x8F\x91"
                   "\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD.";
    }
    return {};
}

EntryResult AddSiteEntry(std::string_view workFolder, const SiteEntryRequest& request) {
    // The fields, in the order their faults are told.
    if (HoldsForbiddenChar(request.SiteName)) return EntryResult::ForbiddenCharInSiteName;
    if (TrimText(request.SiteName).empty()) return EntryResult::SiteNameMissing;
    if (TrimText(request.Url).empty()) return EntryResult::UrlMissing;
    // A line break would split the entry and shift every later line's role.
    if (HoldsLineBreak(request.SiteName) || HoldsLineBreak(request.Url) ||
        (request.Mode == RangeMode && (HoldsLineBreak(request.StartMarker) || HoldsLineBreak(request.EndMarker))))
        return EntryResult::LineBreakInField;

    // The template: the range mode's own, or the one chosen; a regular file.
    const system::Folder folder = system::OpenWorkFolder(workFolder);
    system::File templateFile =
        request.Mode == RangeMode ? OpenDefaultTemplate(folder, workFolder)
                                  : system::OpenForReading(folder, system::ResolveName(folder, request.TemplateName));
    if (!templateFile.IsOpen()) return EntryResult::TemplateNotOpened;

    // The role lines are read before the data file is opened, so that a
    // template that is short, or slow to arrive, never has the data file
    // waiting open while other programs append to it.
    TemplateReader reader(templateFile);
    std::array<std::string, kRoleLines> roleLines;
    auto read = TemplateReader::Line::Read;
    for (std::string& line : roleLines) {
        read = reader.ReadLine(line);
        if (read != TemplateReader::Line::Read) break;
    }
    // The writer's room is taken before the data file is opened: running out
    // of memory later would leave a partial entry.
    DataFileWriter writer;

    // The data file, created empty when missing and locked against this
    // program's other writers. That it cannot be opened is told before
    // anything about the template's lines.
    const system::ResolvedName dataName = system::ResolveName(folder, request.DataFileName);
    system::LockedAppend data = system::OpenForAppendingLocked(folder, dataName, true);
    if (data.outcome == system::OpenOutcome::Busy) return EntryResult::DataFileBusy;
    if (data.outcome != system::OpenOutcome::Opened) return EntryResult::DataFileNotOpened;
    // A template that is the data file would read its own output without end.
    if (templateFile.SameFileAs(data.file)) {
        TakeBack(data, folder, dataName, {});
        return EntryResult::TemplateNotOpened;
    }
    if (read != TemplateReader::Line::Read) {
        TakeBack(data, folder, dataName, {});
        return read == TemplateReader::Line::Ended ? EntryResult::TemplateTooShort : EntryResult::TemplateNotOpened;
    }

    writer.Attach(data.file);
    for (int number = 1; number <= kRoleLines; ++number) {
        const std::string& templateLine = roleLines[static_cast<std::size_t>(number - 1)];
        writer.Write(LineForRole(number, templateLine, request));
        if (IsReplaced(number, request.Mode)) writer.Write("\n");
    }

    // The rest of the template, as read.
    const bool templateRead = reader.CopyRest(writer);
    const bool written = writer.Flush();
    if (!templateRead || !written) {
        TakeBack(data, folder, dataName, writer.Appended());
        // The copy also stops when a write fails; that failure is the one to tell.
        return written ? EntryResult::TemplateNotOpened : EntryResult::DataFileNotWritten;
    }

    // A close that fails may have lost bytes: not an add.
    static_cast<void>(templateFile.Close());
    if (!data.file.Close()) {
        TakeBack(data, folder, dataName, writer.Appended());
        return EntryResult::DataFileNotWritten;
    }
    return EntryResult::Added;
}

}  // namespace zarbel
