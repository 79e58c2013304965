/*
 * Carries out on Qt widgets what a control asks for: parent, place, text, visibility, font, focus
 * and tab order. The widget is reached through ControlImpl, which loses it once Qt deletes it with
 * its parent; setters then do nothing and getters give an empty or false result. Positions and
 * font heights coming in are scaled, while positions read back are Qt's own figures, not scaled
 * back. Top-level windows are treated apart: SetBounds only moves them and SetVisible passes them
 * over.
 */
#include <QApplication>
#include <QWidget>

#include "vcl/form.h"
#include "vcl/native/control.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/qt_text.h"
#include "vcl/qt/scale.h"
#include "vcl/qt/widget_text.h"

namespace vcl::native {

namespace {

QFont QtFont(const TFont& font) {
    QFont qtFont(qt::ToQt(font.Name));
    // The sign of the height makes no difference here: -11 and 11 both become 11, scaled.
    qtFont.setPixelSize(qt::Scaled(font.Height < 0 ? -font.Height : font.Height));
    return qtFont;
}

QRect Scaled(const TRect& bounds) {
    return qt::ScaledRect(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

TRect FromQt(const QRect& rect) {
    // QRect's own right() is one less than left plus width, so the edges are summed: left 10 and
    // width 5 give Right 15, not 14.
    return TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

void SetParent(ControlImpl& impl, ControlImpl* parent, const TRect& bounds, bool visible) {
    if (impl.kind == NativeKind::Form && !parent) return;
    QWidget* widget = impl.Widget();
    if (!widget) return;
    QWidget* parentWidget = parent ? parent->Widget() : nullptr;
    widget->setParent(parentWidget);
    widget->setGeometry(Scaled(bounds));
    // setParent hides the widget, so it is shown again last; without a parent it stays hidden, or
    // it would open as a window of its own.
    widget->setVisible(visible && parentWidget);
}

void SetBounds(ControlImpl& impl, const TRect& bounds) {
    impl.Apply([bounds](QWidget* widget) {
        if (widget->isWindow())
            widget->move(qt::Scaled(bounds.Left), qt::Scaled(bounds.Top));
        else
            widget->setGeometry(Scaled(bounds));
    });
}

TPoint ClientOrigin(const ControlImpl& impl) {
    TPoint point;
    if (QWidget* widget = impl.Widget()) {
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        point.x = origin.x();
        point.y = origin.y();
    }
    return point;
}

TRect ShownBounds(const ControlImpl& impl) {
    const QWidget* widget = impl.Widget();
    return widget ? FromQt(widget->geometry()) : TRect{};
}

std::string Text(const ControlImpl& impl) {
    const QWidget* widget = impl.Widget();
    return widget ? qt::FromQt(qt::WidgetText(widget)) : std::string();
}

void SetText(ControlImpl& impl, const std::string& text) {
    impl.Apply([shown = qt::ToQt(text)](QWidget* widget) { qt::SetWidgetText(widget, shown); });
}

void SetVisible(ControlImpl& impl, bool visible) {
    impl.Apply([visible](QWidget* widget) {
        if (!widget->isWindow()) widget->setVisible(visible);
    });
}

bool Showing(const ControlImpl& impl) {
    const QWidget* widget = impl.Widget();
    return widget && widget->isVisible();
}

void SetEnabled(ControlImpl& impl, bool enabled) {
    impl.Apply([enabled](QWidget* widget) { widget->setEnabled(enabled); });
}

void SetToolTip(ControlImpl& impl, const std::string& tip) {
    impl.Apply([shown = qt::ToQt(tip)](QWidget* widget) { widget->setToolTip(shown); });
}

// No setting says so on X11: a palette whose window face is dark asks for
// the same, since a fixed dark text would vanish on it.
bool HighContrast() {
    // Lightness runs from 0 to 255: a window grey of 32 counts as dark, one of 240 does not.
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

static void ApplyFont(QWidget* widget, const TFont& font) {
    widget->setFont(QtFont(font));
    QPalette palette = widget->palette();
    // The default colour drops an earlier one by going back to the application's palette. Other
    // colours hold red in the lowest byte, so 0x0000FF is pure red.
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

void SetFont(ControlImpl& impl, const TFont& font) {
    impl.Apply([font](QWidget* widget) { ApplyFont(widget, font); });
}

void DefaultHandler(ControlImpl&, TMessage&) {
    // Qt's widgets handle their events themselves: nothing reaches here
    // that Qt has not acted on already.
}

void SetFocus(ControlImpl& impl) {
    if (QWidget* widget = impl.Widget()) widget->setFocus(Qt::OtherFocusReason);
}

bool Focused(const ControlImpl& impl) {
    const QWidget* widget = impl.Widget();
    return widget && widget->hasFocus();
}

bool CanFocus(const ControlImpl& impl) {
    const QWidget* widget = impl.Widget();
    // A control that is not visible still qualifies while its whole window is hidden, so the focus
    // can be chosen before the window opens.
    return widget && widget->isEnabled() && (widget->isVisible() || !widget->window()->isVisible());
}

void ApplyTabChain(const std::vector<TWinControl*>& controls, const std::vector<TWinControl*>& chain) {
    // Tab visits only tab stops; a click still focuses what can take it.
    for (TWinControl* control : controls) {
        const Qt::FocusPolicy policy = !control->Focusable() ? Qt::NoFocus
                                       : control->TabStop()  ? Qt::StrongFocus
                                                             : Qt::ClickFocus;
        control->Impl().Apply([policy](QWidget* widget) { widget->setFocusPolicy(policy); });
    }
    // setTabOrder puts the second widget right after the first, so the pairs must go in chain
    // order: a, b, c makes (a, b), then (b, c).
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget* first = chain[i - 1]->Impl().Widget();
        QWidget* second = chain[i]->Impl().Widget();
        if (first && second) QWidget::setTabOrder(first, second);
    }
}

}  // namespace vcl::native
