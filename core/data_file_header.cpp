#include "core/data_file_header.h"

#include <string>

#include "core/folder_catalogue.h"
#include "core/system/files.h"
#include "core/text_mode.h"

namespace zarbel {

bool ResetDataFile(std::string_view workFolder) {
    system::File file = system::OpenForWriting(PathInFolder(workFolder, OwnDataFile));
    if (!file.IsOpen()) return false;
    std::string bytes(DataFileHeader.size() * 2, '\0');
    bytes.resize(ExpandLineEnds(DataFileHeader.data(), DataFileHeader.size(), bytes.data()));
    const bool written = file.Write(bytes.data(), bytes.size());
    return file.Close() && written;
}

}  // namespace zarbel
