#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "vcl/form.h"
#include "vcl/native/control.h"
#include "vcl/native/form.h"
#include "vcl/qt/clipboard_focus.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/form_widget.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/qt_text.h"
#include "vcl/qt/scale.h"
#include "vcl/qt/wayland_desktop.h"

namespace vcl {

namespace qt {

namespace {

// Sees every widget's events: a control's focus goes to its form's record,
// and the user's input to a window that a message box keeps still is
// dropped, without greying the window as disabling would.
class FocusAndInputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            const FocusReason reason = ReasonOf(static_cast<const QFocusEvent*>(event)->reason());
            for (auto* at = static_cast<QWidget*>(watched); at; at = at->isWindow() ? nullptr : at->parentWidget())
                if (auto* control = dynamic_cast<TWinControl*>(ControlOf(at))) {
                    events::FocusGained(control, reason);
                    break;
                }
            return false;
        }
        if (!IsInput(event)) return false;
        const FormWidget* form = watched->isWidgetType()
                                     ? dynamic_cast<const FormWidget*>(static_cast<QWidget*>(watched)->window())
                                     : FormOfWindow(watched);
        if (!form || form->takesInput) return false;
        // Taken, so that no access key acts on it either.
        event->accept();
        return true;
    }

private:
    static FocusReason ReasonOf(Qt::FocusReason reason) {
        switch (reason) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason: return FocusReason::Keyboard;
            case Qt::OtherFocusReason: return FocusReason::Program;
            case Qt::MouseFocusReason: return FocusReason::Mouse;
            case Qt::ActiveWindowFocusReason: return FocusReason::WindowActivation;
            default: return FocusReason::Other;
        }
    }

    static bool IsInput(const QEvent* event) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu: return true;
            default: return false;
        }
    }

    // A form's system window: the mouse reaches it before the widget under
    // the pointer, which a press would give the focus.
    static const FormWidget* FormOfWindow(const QObject* window) {
        if (!window->isWindowType()) return nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window) return dynamic_cast<const FormWidget*>(widget);
        return nullptr;
    }
};

}  // namespace

void WatchFocusAndInput() {
    QCoreApplication::instance()->installEventFilter(new FocusAndInputFilter(QCoreApplication::instance()));
}

FormWidget::FormWidget(TControl* form) : QWidget(nullptr), form_(form) {
    setAttribute(Qt::WA_QuitOnClose, false);
}

bool FormWidget::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) events::FormActivated(Form());
    // Shown or hidden by the program, not the window manager's minimise.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !event->spontaneous())
        events::ShownBySystem(Form(), event->type() == QEvent::Show);
    return handled;
}

TForm* FormWidget::Form() const {
    return static_cast<TForm*>(form_);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // The title bar's close reaches the form as its system command; the
    // form decides what closing means.
    event->ignore();
    if (takesInput) events::CloseRequested(Form());
}

void FormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool minimisedNow = windowState() & Qt::WindowMinimized;
    const bool minimisedBefore = change->oldState() & Qt::WindowMinimized;
    TForm* form = Form();
    if (minimisedBefore && !minimisedNow && !restoringByProgram && isVisible()) {
        AwaitClipboard(*this);
        QTimer::singleShot(0, this, [form] { events::RestoredByUser(form); });
        return;
    }
    if (!minimisedNow || minimisedBefore || minimisingByProgram) return;
    // The window system has minimised the window already; the command
    // follows once this event is done.
    QTimer::singleShot(0, this, [form] { events::MinimizedByUser(form); });
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
    // Reached here: the focused control did not take Enter itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && events::EnterPressed(Form())) return;
    QWidget::keyPressEvent(event);
}

void WatchOwnTitleBarMinimise(FormWidget& widget) {
    // Natively on Wayland, Qt draws the title bar itself; its minimise
    // button minimises the system window and tells the widget nothing.
    QWindow* window = widget.windowHandle();
    if (widget.ownTitleBarWatched || !window || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    widget.ownTitleBarWatched = true;
    QObject::connect(window, &QWindow::windowStateChanged, &widget, [&widget](Qt::WindowState state) {
        if (!(state & Qt::WindowMinimized) || widget.minimisingByProgram || widget.isMinimized()) return;
        TForm* form = widget.Form();
        QTimer::singleShot(0, &widget, [form] { events::MinimizedByUser(form); });
    });
}

QWidget* NewFormWidget(TControl* form) {
    return new FormWidget(form);
}

}  // namespace qt

namespace native {

void SetClientSize(ControlImpl& form, int width, int height) {
    if (auto* widget = qt::WidgetAs<qt::FormWidget>(form)) widget->setFixedSize(qt::Scaled(width), qt::Scaled(height));
}

void SetResizable(ControlImpl& form, bool resizable) {
    auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    if (!widget) return;
    const TControl* control = form.control;
    if (!resizable)
        widget->setFixedSize(qt::Scaled(control->Width()), qt::Scaled(control->Height()));
    else
        widget->setMinimumSize(0, 0), widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void SetBorderIcons(ControlImpl& form, unsigned icons) {
    auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    if (!widget) return;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    widget->setWindowFlags(flags);
}

void ShowForm(ControlImpl& form, const std::string& taskbarText) {
    auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    if (!widget) return;
    widget->setWindowIconText(qt::ToQt(taskbarText));
    qt::AwaitClipboard(*widget);
    // Back where it was. A window manager that frames the window moves it on
    // the way out to where its frame stood (GNOME's title bar, 37 pixels),
    // and Qt would map it there.
    if (widget->hiddenAt) widget->setGeometry(QRect(*widget->hiddenAt, widget->size()));
    widget->restoringByProgram = true;
    if (widget->windowState() & Qt::WindowMinimized)
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    if (QWindow* window = widget->windowHandle(); window && window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    widget->show();
    widget->restoringByProgram = false;
    qt::WatchOwnTitleBarMinimise(*widget);
    widget->raise();
    widget->activateWindow();
}

void BringToFront(ControlImpl& form) {
    auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    if (!widget) return;
    // A Wayland desktop brings no window forward at the program's request,
    // and natively tells no program that its window was minimised: shown
    // afresh where it stood, the window is back in front. One of the
    // program's windows in front already (a message box) stays so.
    if (qt::OnWaylandDesktop() && !QApplication::activeWindow()) {
        const QRect place = widget->geometry();
        widget->hide();
        widget->setGeometry(place);
        widget->show();
        return;
    }
    widget->restoringByProgram = true;
    if (widget->isMinimized()) widget->showNormal();
    widget->restoringByProgram = false;
    widget->raise();
    widget->activateWindow();
}

void CentreOnScreen(ControlImpl& form) {
    auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!widget || !screen) return;
    const QRect area = screen->geometry();
    widget->winId();  // the frame is known once the system window exists
    QMargins frame = widget->windowHandle() ? widget->windowHandle()->frameMargins() : QMargins();
    // Before the first map Qt knows no frame and places the client area at
    // the point given: the window manager is asked what its frame will be.
    QPoint clientOffset;
    if (frame.isNull()) {
        frame = qt::ExpectedFrameMargins(widget);
        clientOffset = QPoint(frame.left(), frame.top());
    }
    const int outerWidth = widget->width() + frame.left() + frame.right();
    const int outerHeight = widget->height() + frame.top() + frame.bottom();
    widget->move(QPoint(area.x() + std::max(0, (area.width() - outerWidth) / 2),
                        area.y() + std::max(0, (area.height() - outerHeight) / 2)) +
                 clientOffset);
}

void HideForm(ControlImpl& form) {
    auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    if (!widget) return;
    if (widget->isVisible()) widget->hiddenAt = widget->geometry().topLeft();
    // The minimised state stays until the window is shown again: Qt's X11
    // side maps a window as it leaves that state, even a hidden one.
    widget->hide();
}

bool Minimized(const ControlImpl& form) {
    const auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    return widget && widget->isVisible() && widget->isMinimized();
}

void MinimizeForm(ControlImpl& form) {
    auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    if (!widget || widget->isMinimized()) return;
    widget->minimisingByProgram = true;
    widget->showMinimized();
    widget->minimisingByProgram = false;
}

void RestoreForm(ControlImpl& form) {
    auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    if (!widget) return;
    widget->restoringByProgram = true;
    widget->showNormal();
    widget->restoringByProgram = false;
}

TPoint WindowOrigin(const ControlImpl& form) {
    TPoint point;
    if (const auto* widget = qt::WidgetAs<qt::FormWidget>(form)) {
        const QRect frame = widget->frameGeometry();
        point.x = frame.x();
        point.y = frame.y();
    }
    return point;
}

TWinControl* FocusedControl(const ControlImpl& form) {
    const auto* widget = qt::WidgetAs<qt::FormWidget>(form);
    if (!widget) return nullptr;
    return dynamic_cast<TWinControl*>(qt::ControlOf(widget->focusWidget()));
}

TForm* ActiveForm() {
    auto* widget = dynamic_cast<qt::FormWidget*>(QApplication::activeWindow());
    return widget ? dynamic_cast<TForm*>(qt::ControlOf(widget)) : nullptr;
}

void ActivateForm(ControlImpl& form) {
    if (auto* widget = qt::WidgetAs<qt::FormWidget>(form)) widget->activateWindow();
}

void SetTakesInput(ControlImpl& form, bool takes) {
    if (auto* widget = qt::WidgetAs<qt::FormWidget>(form)) widget->takesInput = takes;
}

}  // namespace native
}  // namespace vcl
