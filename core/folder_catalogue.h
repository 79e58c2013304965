#pragma once
// The working folder and the data files and templates it holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarbel {

struct FolderCatalogue {
    // The process's current directory as the system reports it, captured
    // once and held (see CaptureWorkFolder).
    std::string WorkFolder;
    std::vector<std::string> DataFileNames;
    std::int32_t DataFileChoice = -1;
    std::vector<std::string> TemplateNames;
    std::int32_t TemplateChoice = -1;
};

// The current directory; "." when it cannot be read or named in code page 932,
// so that files are still found in it. The folder is held from here on: the
// name returned reaches it for every later listing, open, lock and reset,
// even once it is renamed, and never a new folder of that name.
std::string CaptureWorkFolder();

FolderCatalogue BuildFolderCatalogue();

// Names of the regular files matching the pattern ("*.dat"), in search order;
// folders, hidden and system entries, pipes, sockets and devices are skipped.
std::vector<std::string> ListFolderFiles(std::string_view folder, std::string_view pattern);

// Index of the default entry: the last match of the first preferred name that
// has one, else 0; -1 for an empty list.
std::int32_t ChooseDefaultEntry(const std::vector<std::string>& names,
                                const std::vector<std::string_view>& preferredNames);

}  // namespace zarbel
