/*
 * Creates the widget behind each control and keeps the two tables that lead back, from widget to
 * control and from handle to control. The constructor enters the widget, ReplaceWidget moves the
 * entry to the new one, and the destructor or Qt's destroyed signal takes it out. Handles live
 * apart from that: they are numbers counted up here, and an entry stays until ReleaseHandle is
 * called.
 */
#include "vcl/qt/control_impl.h"

#include <QHash>
#include <unordered_map>

#include "vcl/native/control.h"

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

QWidget* NewWidget(TControl* control, NativeKind kind) {
    switch (kind) {
        case NativeKind::Form: return qt::NewFormWidget(control);
        case NativeKind::Button: return qt::NewButtonWidget(control);
        case NativeKind::Edit: return qt::NewEditWidget();
        case NativeKind::ComboBox: return qt::NewComboBoxWidget();
        case NativeKind::GroupBox: return qt::NewGroupBoxWidget();
        case NativeKind::StaticText: return qt::NewStaticTextWidget();
        case NativeKind::RadioButton: return qt::NewRadioButtonWidget(control);
    }
    return nullptr;
}
}  // namespace

ControlImpl::ControlImpl(TControl* owner, NativeKind nativeKind) : control(owner), kind(nativeKind) {
    QWidget* w = NewWidget(control, kind);
    widget_ = w;
    Controls().insert(w, control);
    // A widget that Qt deletes with its parent leaves no stale entry.
    QObject::connect(w, &QObject::destroyed, [w] { Controls().remove(w); });
}

QWidget* ControlImpl::ReplaceWidget(QWidget* next) {
    QWidget* old = Widget();
    if (!old || old == next) return nullptr;
    next->setParent(old->parentWidget());
    next->setGeometry(old->geometry());
    // Only what was set on the old one is set on the new: the rest stays
    // inherited from the parent.
    if (old->testAttribute(Qt::WA_SetFont)) next->setFont(old->font());
    if (old->testAttribute(Qt::WA_SetPalette)) next->setPalette(old->palette());
    // Only the control's own disabled state is copied: isEnabled is also false under a disabled
    // parent, and would leave the new widget disabled after the parent is enabled again.
    next->setEnabled(!old->testAttribute(Qt::WA_ForceDisabled));
    next->setToolTip(old->toolTip());
    next->setFocusPolicy(old->focusPolicy());
    QWidget::setTabOrder(old, next);
    next->stackUnder(old);
    Controls().remove(old);
    Controls().insert(next, control);
    QObject::connect(next, &QObject::destroyed, [next] { Controls().remove(next); });
    widget_ = next;
    // Reparenting left the new widget hidden, so it is shown only if the old one was not hidden
    // itself.
    if (!old->isHidden()) next->show();
    // Not a focus the user or the program gave: what is selected stays.
    if (old->window()->focusWidget() == old) next->setFocus(Qt::ActiveWindowFocusReason);
    // Hidden last: hiding the focused widget earlier would make Qt pass the focus on to another
    // one.
    old->hide();
    return old;
}

ControlImpl::~ControlImpl() {
    if (widget_) {
        // The entry goes first, so that ControlOf finds no control while the widget is being torn
        // down.
        Controls().remove(widget_.data());
        delete widget_.data();
    }
}

namespace native {

ControlImpl* CreateControl(TControl* control, NativeKind kind) {
    return new ControlImpl(control, kind);
}

void DestroyControl(ControlImpl* impl) {
    delete impl;
}

HWND NewHandle(ControlImpl& impl, TWinControl* control) {
    const HWND handle = qt::NewHandle(control);
    // winId makes Qt create a form's system window now rather than when it is first shown.
    if (impl.kind == NativeKind::Form)
        if (QWidget* widget = impl.Widget()) widget->winId();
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
    return control ? control->Impl().Widget() : nullptr;
}

HWND NewHandle(TWinControl* control) {
    // Handles run 0x100, 0x104, 0x108, and a released one is not given out again; 0 stays free for
    // no window. With a null control the number is not entered, so WindowOfHandle answers null for
    // it.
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
