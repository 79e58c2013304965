#include "vcl/qt/control_impl.h"

#include <QHash>
#include <algorithm>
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
    // A form's own window is there from the start: its handle is asked for
    // before it is shown.
    if (kind == NativeKind::Form) Make();
}

ControlImpl::~ControlImpl() {
    SetPendingParent(nullptr);
    for (ControlImpl* child : lazyChildren_) child->pendingParent_ = nullptr;
    if (widget_) {
        Controls().remove(widget_.data());
        delete widget_.data();
    }
}

QWidget* ControlImpl::Widget() const {
    if (!made_) Make();
    return widget_.data();
}

void ControlImpl::Make() const {
    made_ = true;
    QWidget* w = NewWidget(control, kind);
    widget_ = w;
    Controls().insert(w, control);
    // A widget that Qt deletes with its parent leaves no stale entry.
    QObject::connect(w, &QObject::destroyed, [w] { Controls().remove(w); });
    if (pendingParent_) {
        auto& siblings = pendingParent_->lazyChildren_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Made is set first: a change that a replayed one brings about applies
    // at once, before the rest are replayed.
    // A change may replace the widget: the later ones go to its successor.
    const auto changes = std::move(changes_);
    changes_.clear();
    for (const auto& change : changes)
        if (widget_) change(widget_.data());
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
    next->setEnabled(!old->testAttribute(Qt::WA_ForceDisabled));
    next->setToolTip(old->toolTip());
    next->setFocusPolicy(old->focusPolicy());
    QWidget::setTabOrder(old, next);
    next->stackUnder(old);
    Controls().remove(old);
    Controls().insert(next, control);
    QObject::connect(next, &QObject::destroyed, [next] { Controls().remove(next); });
    widget_ = next;
    if (!old->isHidden()) next->show();
    // Not a focus the user or the program gave: what is selected stays.
    if (old->window()->focusWidget() == old) next->setFocus(Qt::ActiveWindowFocusReason);
    old->hide();
    return old;
}

void ControlImpl::Apply(std::function<void(QWidget*)> change) {
    if (made_) {
        if (widget_) change(widget_.data());
    } else {
        changes_.push_back(std::move(change));
    }
}

void ControlImpl::SetPendingParent(ControlImpl* parent) {
    if (made_ || parent == pendingParent_) return;
    if (pendingParent_) {
        auto& siblings = pendingParent_->lazyChildren_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    pendingParent_ = parent;
    if (parent) parent->lazyChildren_.push_back(this);
}

namespace {
void MakeAll(const TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        child->Impl().Widget();
        if (auto* inner = dynamic_cast<const TWinControl*>(child)) MakeAll(inner);
    }
}
}  // namespace

void ControlImpl::MakeChildren() {
    Widget();
    if (auto* parent = dynamic_cast<const TWinControl*>(control)) MakeAll(parent);
    if (!pending.tabChain.empty()) {
        const auto chain = std::move(pending.tabChain);
        pending.tabChain.clear();
        for (std::size_t i = 1; i < chain.size(); ++i) {
            QWidget* first = chain[i - 1]->Impl().Widget();
            QWidget* second = chain[i]->Impl().Widget();
            if (first && second) QWidget::setTabOrder(first, second);
        }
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
