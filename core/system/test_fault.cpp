/*
 * Parses the fault setting from the environment into a list of steps and errors, then hands out
 * each entry's error once. The used marks live in that list, which is rebuilt only when the
 * setting's text changes.
 */
#include "core/system/test_fault.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zarbel::system {

namespace {

// The errors the tests name, as this system reports them.
int ErrorNamed(std::string_view name) {
    struct Named {
        const char* name;
        int error;
    };
#ifdef _WIN32
    static const Named kNames[] = {{"EIO", ERROR_WRITE_FAULT},  {"ENOSPC", ERROR_DISK_FULL},
                                   {"EFBIG", ERROR_FILE_TOO_LARGE}, {"EACCES", ERROR_ACCESS_DENIED},
                                   {"EPERM", ERROR_ACCESS_DENIED}, {"EROFS", ERROR_WRITE_PROTECT}};
#else
    static const Named kNames[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EFBIG", EFBIG},
                                   {"EACCES", EACCES}, {"EPERM", EPERM},   {"EROFS", EROFS}};
#endif
    for (const Named& named : kNames)
        if (name == named.name) return named.error;
    // atoi gives 0 for text that is no number, so an unknown name ends as EIO, as does a number of
    // 0 or less: "28" gives 28, "EFOO" gives EIO.
    const int number = std::atoi(std::string(name).c_str());
    return number > 0 ? number : EIO;
}

struct Armed {
    std::string step;
    int error = 0;
    bool used = false;
};

std::string g_setting;
std::vector<Armed> g_faults;

void Arm(const char* setting) {
    // The same text keeps the list with its used marks; a rebuild on every call would make each
    // fault strike again.
    if (g_setting == setting) return;
    g_setting = setting;
    g_faults.clear();
    std::string_view rest(g_setting);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        // Without a comma the entry is all that is left, and the rest becomes empty, which ends
        // the loop.
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        g_faults.push_back({std::string(entry.substr(0, colon)), ErrorNamed(entry.substr(colon + 1))});
    }
}

}  // namespace

int FaultForTests(const char* step) {
    const char* setting = std::getenv("ZARBEL_TEST_FAULT");
    if (setting == nullptr || *setting == '\0') return 0;
    Arm(setting);
    for (Armed& fault : g_faults) {
        // A step listed twice fails on its first two visits: the used entry is passed over and the
        // next one matches.
        if (fault.used || fault.step != step) continue;
        fault.used = true;
        return fault.error;
    }
    return 0;
}

}  // namespace zarbel::system
