/*
 * Builds the header's on-disk bytes and puts them in place of the program's own data file. The
 * bytes are complete before the folder is opened, and the outcome of the replacement is passed on
 * as a ResetResult.
 */
#include "core/data_file_header.h"

#include <string>

#include "core/system/work_folder.h"
#include "core/text_mode.h"

namespace zarbel {

std::string DataFileHeaderBytes() {
    // Room for the worst case, every character an LF: 15 characters get 30 bytes, and the two LFs
    // bring the result to 17.
    std::string bytes(DataFileHeader.size() * 2, '\0');
    bytes.resize(ExpandLineEnds(DataFileHeader.data(), DataFileHeader.size(), bytes.data()));
    return bytes;
}

ResetResult ResetOwnDataFile(std::string_view workFolder) {
    const std::string bytes = DataFileHeaderBytes();
    const system::Folder folder = system::OpenWorkFolder(workFolder);
    switch (system::ReplaceContent(folder, system::ResolveName(folder, OwnDataFile), bytes)) {
        case system::ReplaceOutcome::Replaced: return ResetResult::Reset;
        case system::ReplaceOutcome::Busy: return ResetResult::Busy;
        case system::ReplaceOutcome::NotWritten: break;
    }
    return ResetResult::NotWritten;
}

// Busy and NotWritten both come out as false.
bool ResetDataFile(std::string_view workFolder) { return ResetOwnDataFile(workFolder) == ResetResult::Reset; }

}  // namespace zarbel
