#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "vcl/form.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/qt_text.h"
#include "vcl/qt/scale.h"
#include "vcl/qt/widget_text.h"

namespace vcl {

namespace {

QFont QtFont(const TFont& font) {
    QFont qtFont(qt::ToQt(font.Name));
    qtFont.setPixelSize(qt::Scaled(font.Height < 0 ? -font.Height : font.Height));
    return qtFont;
}

void ApplyFont(QWidget* widget, const TFont& font) {
    widget->setFont(QtFont(font));
    QPalette palette = widget->palette();
    if (font.Color == clWindowText) {
        palette = QApplication::palette(widget);
    } else {
        const QColor color(font.Color & 0xFF, (font.Color >> 8) & 0xFF, (font.Color >> 16) & 0xFF);
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        palette.setColor(QPalette::ButtonText, color);
    }
    widget->setPalette(palette);
}

}  // namespace

TControl::TControl(TComponent* owner, ControlImpl* impl) : TComponent(owner), impl_(impl) {}

TControl::~TControl() {
    // Owned controls go first, while the widgets they sit in still exist.
    DestroyComponents();
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    TForm* oldForm = ParentForm();
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->controls_.push_back(this);
    if (QWidget* widget = impl_->widget) {
        QWidget* parentWidget = parent_ ? parent_->Impl().widget.data() : nullptr;
        if (parentWidget || !widget->isWindow()) {
            widget->setParent(parentWidget);
            widget->setGeometry(qt::ScaledRect(left_, top_, width_, height_));
            widget->setVisible(visible_ && parentWidget);
        }
    }
    if (oldForm && oldForm != ParentForm()) oldForm->UpdateTabChain();
    if (TForm* form = ParentForm()) form->UpdateTabChain();
}

TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control->parent_) control = control->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (QWidget* widget = impl_->widget) {
        if (widget->isWindow())
            widget->move(qt::Scaled(left), qt::Scaled(top));
        else
            widget->setGeometry(qt::ScaledRect(left, top, width, height));
    }
}

TPoint TControl::ClientOrigin() const {
    TPoint point;
    if (QWidget* widget = impl_->widget) {
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        point.x = origin.x();
        point.y = origin.y();
    }
    return point;
}

TRect TControl::ShownBounds() const {
    TRect rect;
    if (const QWidget* widget = impl_->widget) {
        const QRect geometry = widget->geometry();
        rect.Left = geometry.left();
        rect.Top = geometry.top();
        rect.Right = geometry.left() + geometry.width();
        rect.Bottom = geometry.top() + geometry.height();
    }
    return rect;
}

std::string TControl::Caption() const {
    return impl_->widget ? qt::FromQt(qt::WidgetText(impl_->widget)) : std::string();
}

void TControl::SetCaption(const std::string& text) {
    if (impl_->widget) qt::SetWidgetText(impl_->widget, qt::ToQt(text));
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (QWidget* widget = impl_->widget)
        if (!widget->isWindow()) widget->setVisible(visible);
}

bool TControl::Showing() const {
    return impl_->widget && impl_->widget->isVisible();
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (impl_->widget) impl_->widget->setEnabled(enabled);
}

void TControl::SetHint(const std::string& hint) {
    hint_ = hint;
    if (impl_->widget) impl_->widget->setToolTip(qt::ToQt(ShownToolTip()));
}

void TControl::SetShowHint(bool show) {
    showHint_ = show;
    if (impl_->widget) impl_->widget->setToolTip(qt::ToQt(ShownToolTip()));
}

std::string TControl::ShownToolTip() const {
    return showHint_ ? hint_ : std::string();
}

TFont TControl::Font() const {
    return parentFont_ && parent_ ? parent_->Font() : font_;
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    parentFont_ = false;
    FontChanged();
}

void TControl::FontChanged() {
    if (impl_->widget) ApplyFont(impl_->widget, font_);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message;
    message.Msg = msg;
    message.WParam = wParam;
    message.LParam = lParam;
    Dispatch(message);
    return message.Result;
}

void TControl::Dispatch(TMessage& message) {
    DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage&) {}

// ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner, ControlImpl* impl) : TControl(owner, impl) {}

TWinControl::~TWinControl() {
    // Owned controls go while this one still lists its children; children
    // owned elsewhere are only let go, as their widgets go with this one's.
    DestroyComponents();
    for (TControl* child : controls_) child->parent_ = nullptr;
    controls_.clear();
    if (handle_) qt::ReleaseHandle(handle_);
}

HWND TWinControl::Handle() {
    if (!handle_) {
        handle_ = qt::NewHandle(this);
        if (QWidget* widget = Impl().widget)
            if (widget->isWindow()) widget->winId();
    }
    return handle_;
}

void TWinControl::SetFocus() {
    if (QWidget* widget = Impl().widget) widget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    const QWidget* widget = Impl().widget;
    return widget && widget->hasFocus();
}

bool TWinControl::CanFocus() const {
    const QWidget* widget = Impl().widget;
    return widget && Impl().focusable && widget->isEnabled() && (Showing() || !widget->window()->isVisible());
}

void TWinControl::SetTabOrder(int order) {
    tabOrder_ = order;
    if (TForm* form = ParentForm()) form->UpdateTabChain();
}

void TWinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    if (TForm* form = ParentForm()) form->UpdateTabChain();
}

std::vector<TWinControl*> TWinControl::TabChain() const {
    std::vector<TWinControl*> children;
    for (TControl* control : controls_)
        if (auto* winControl = dynamic_cast<TWinControl*>(control)) children.push_back(winControl);
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    std::vector<TWinControl*> chain;
    for (TWinControl* child : children) {
        if (child->Impl().focusable && child->TabStop()) chain.push_back(child);
        const auto inner = child->TabChain();
        chain.insert(chain.end(), inner.begin(), inner.end());
    }
    return chain;
}

void TWinControl::UpdateTabChain() {
    const auto chain = TabChain();
    // Focus policy for every control below: Tab visits only tab stops.
    std::vector<TWinControl*> all;
    std::vector<const TWinControl*> pending{this};
    while (!pending.empty()) {
        const TWinControl* current = pending.back();
        pending.pop_back();
        for (TControl* control : current->controls_)
            if (auto* winControl = dynamic_cast<TWinControl*>(control)) {
                all.push_back(winControl);
                pending.push_back(winControl);
            }
    }
    for (TWinControl* control : all)
        if (QWidget* widget = control->Impl().widget)
            widget->setFocusPolicy(!control->Impl().focusable ? Qt::NoFocus
                                   : control->TabStop()      ? Qt::StrongFocus
                                                             : Qt::ClickFocus);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget* first = chain[i - 1]->Impl().widget;
        QWidget* second = chain[i]->Impl().widget;
        if (first && second) QWidget::setTabOrder(first, second);
    }
}

}  // namespace vcl
