#include "vcl/qt/control_impl.h"

#include <QHash>
#include <unordered_map>

namespace vcl {

namespace {
QHash<const QWidget*, TControl*>& Controls() {
    static QHash<const QWidget*, TControl*> controls;
    return controls;
}
std::unordered_map<HWND, TWinControl*>& Handles() {
    static std::unordered_map<HWND, TWinControl*> handles;
    return handles;
}
HWND nextHandle = 0x100;
HWND applicationHandle = 0;
bool applicationWindowShown = true;
}  // namespace

ControlImpl::ControlImpl(TControl* owner, QWidget* w) : control(owner), widget(w) {
    Controls().insert(w, owner);
    // A widget that Qt deletes with its parent leaves no stale entry.
    QObject::connect(w, &QObject::destroyed, [w] { Controls().remove(w); });
}

ControlImpl::~ControlImpl() {
    if (widget) {
        Controls().remove(widget.data());
        delete widget.data();
    }
}

namespace qt {

TControl* ControlOf(const QWidget* widget) {
    return Controls().value(widget, nullptr);
}

HWND NewHandle(TWinControl* control) {
    const HWND handle = nextHandle;
    nextHandle += 4;
    if (control) Handles()[handle] = control;
    return handle;
}

void ReleaseHandle(HWND handle) {
    Handles().erase(handle);
}

TWinControl* WindowOfHandle(HWND handle) {
    const auto found = Handles().find(handle);
    return found == Handles().end() ? nullptr : found->second;
}

HWND ApplicationHandle() { return applicationHandle; }
void SetApplicationHandle(HWND handle) { applicationHandle = handle; }
bool ApplicationWindowShown() { return applicationWindowShown; }
void SetApplicationWindowShown(bool shown) { applicationWindowShown = shown; }

}  // namespace qt
}  // namespace vcl
