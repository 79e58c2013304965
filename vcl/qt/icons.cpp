/*
 * Files icons under handles counted up from 0x10 in steps of four: 0x10, 0x14, 0x18. Releasing
 * them empties the table but not the count, so later handles differ.
 */
#include "vcl/qt/icons.h"

#include <unordered_map>

namespace vcl::qt {

namespace {
std::unordered_map<HICON, QIcon>& Icons() {
    static std::unordered_map<HICON, QIcon> icons;
    return icons;
}
HICON nextIcon = 0x10;
}  // namespace

HICON NewIconHandle(const QIcon& icon) {
    const HICON handle = nextIcon;
    nextIcon += 4;
    Icons()[handle] = icon;
    return handle;
}

QIcon IconOfHandle(HICON handle) {
    const auto found = Icons().find(handle);
    return found == Icons().end() ? QIcon() : found->second;
}

void ReleaseIcons() {
    Icons().clear();
}

}  // namespace vcl::qt
