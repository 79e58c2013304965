/*
 * Gathers the data files and templates in the current directory and settles on a default from each
 * list. BuildFolderCatalogue has the folder held first, then searches it under the name it got
 * back, then turns each list into an index. The choices are positions in the lists as found, so
 * sorting or filtering a list afterwards needs its choice computed again.
 */
#include "core/folder_catalogue.h"

#include "core/system/files.h"
#include "core/system/work_folder.h"
#include "core/text.h"

namespace zarbel {

std::string CaptureWorkFolder() {
    std::string name = system::CurrentDirectory().value_or(".");
    system::HoldWorkFolder(name);
    return name;
}

namespace {

bool IsListed(const system::DirectoryEntry& entry) {
    return !entry.directory && !entry.hidden && !entry.system && !entry.name.empty();
}

}  // namespace

FolderCatalogue BuildFolderCatalogue() {
    FolderCatalogue catalogue;
    catalogue.WorkFolder = CaptureWorkFolder();
    // Both lists from one search of the folder: a large folder is read once.
    std::vector<std::vector<std::string>> found;
    // The lists follow the order of the patterns. If the search fails, both stay empty and both
    // choices become -1.
    if (system::ListPlainFiles(catalogue.WorkFolder, {"*.dat", "*.tpl"}, found)) {
        catalogue.DataFileNames = std::move(found[0]);
        catalogue.TemplateNames = std::move(found[1]);
    }
    catalogue.DataFileChoice = ChooseDefaultEntry(catalogue.DataFileNames, {"ZARBEL.DAT", "QUELMAR.DAT"});
    catalogue.TemplateChoice = ChooseDefaultEntry(catalogue.TemplateNames, {"DEFAULT.TPL"});
    return catalogue;
}

std::vector<std::string> ListFolderFiles(std::string_view folder, std::string_view pattern) {
    std::vector<std::string> names;
    system::SearchDirectory(system::PathInFolder(folder, pattern), [&names](const system::DirectoryEntry& entry) {
        if (IsListed(entry)) names.push_back(entry.name);
    });
    return names;
}

std::int32_t ChooseDefaultEntry(const std::vector<std::string>& names,
                                const std::vector<std::string_view>& preferredNames) {
    if (names.empty()) return -1;
    // One slot per preferred name, which must be upper case to match. For a.dat, quelmar.dat,
    // zarbel.dat the slots end as 2 and 1, so 2 is returned.
    std::vector<std::int32_t> lastMatch(preferredNames.size(), -1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string upper = UpperCaseName(names[i]);
        for (std::size_t p = 0; p < preferredNames.size(); ++p)
            if (upper == preferredNames[p]) lastMatch[p] = static_cast<std::int32_t>(i);
    }
    for (const std::int32_t match : lastMatch)
        if (match >= 0) return match;
    return 0;
}

}  // namespace zarbel
