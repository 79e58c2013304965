#include "vcl/qt/control_impl.h"

#include <QHash>
#include <unordered_map>

#include "vcl/native.h"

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

namespace native {

ControlImpl* CreateControl(TControl* control, NativeKind kind) {
    QWidget* widget = nullptr;
    switch (kind) {
        case NativeKind::Form: widget = qt::NewFormWidget(control); break;
        case NativeKind::Button: widget = qt::NewButtonWidget(control); break;
        case NativeKind::Edit: widget = qt::NewEditWidget(); break;
        case NativeKind::ComboBox: widget = qt::NewComboBoxWidget(); break;
        case NativeKind::GroupBox: widget = qt::NewGroupBoxWidget(); break;
        case NativeKind::StaticText: widget = qt::NewStaticTextWidget(); break;
        case NativeKind::RadioButton: widget = qt::NewRadioButtonWidget(control); break;
    }
    return new ControlImpl(control, widget);
}

void DestroyControl(ControlImpl* impl) {
    delete impl;
}

HWND NewHandle(ControlImpl& impl, TWinControl* control) {
    const HWND handle = qt::NewHandle(control);
    if (QWidget* widget = impl.widget)
        if (widget->isWindow()) widget->winId();
    return handle;
}

void ReleaseHandle(HWND handle) {
    Handles().erase(handle);
}

}  // namespace native

namespace qt {

TControl* ControlOf(const QWidget* widget) {
    return Controls().value(widget, nullptr);
}

QWidget* WidgetOf(const TControl* control) {
    return control ? control->Impl().widget.data() : nullptr;
}

HWND NewHandle(TWinControl* control) {
    const HWND handle = nextHandle;
    nextHandle += 4;
    if (control) Handles()[handle] = control;
    return handle;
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
