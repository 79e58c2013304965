#include "core/folder_catalogue.h"

#include "core/system/files.h"
#include "core/text.h"

namespace zarbel {

std::string PathInFolder(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    path.push_back(system::PathSeparator);
    path.append(name);
    return path;
}

WorkFolder CaptureWorkFolder() { return system::CurrentDirectory().value_or("."); }

FolderCatalogue BuildFolderCatalogue() {
    FolderCatalogue catalogue;
    catalogue.WorkFolder = CaptureWorkFolder();
    catalogue.DataFileNames = ListFolderFiles(catalogue.WorkFolder, "*.dat");
    catalogue.DataFileChoice = ChooseDefaultEntry(catalogue.DataFileNames, {"ZARBEL.DAT", "QUELMAR.DAT"});
    catalogue.TemplateNames = ListFolderFiles(catalogue.WorkFolder, "*.tpl");
    catalogue.TemplateChoice = ChooseDefaultEntry(catalogue.TemplateNames, {"DEFAULT.TPL"});
    return catalogue;
}

std::vector<std::string> ListFolderFiles(std::string_view folder, std::string_view pattern) {
    std::vector<std::string> names;
    system::SearchDirectory(PathInFolder(folder, pattern), [&names](const system::DirectoryEntry& entry) {
        if (entry.directory || entry.hidden || entry.system) return;
        if (entry.name.empty()) return;
        names.push_back(entry.name);
    });
    return names;
}

std::int32_t ChooseDefaultEntry(const std::vector<std::string>& names,
                                const std::vector<std::string_view>& preferredNames) {
    if (names.empty()) return -1;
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
