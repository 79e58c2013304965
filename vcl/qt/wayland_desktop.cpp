#include "vcl/qt/wayland_desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace vcl::qt {

namespace {

// XWayland names its outputs so; an X server of its own has other names.
bool OnXWayland() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name().startsWith(QLatin1String("XWAYLAND"))) return true;
    return false;
}

}  // namespace

bool OnWaylandDesktop() {
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || OnXWayland();
    return wayland;
}

}  // namespace vcl::qt
