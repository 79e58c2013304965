#include "vcl/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "vcl/application.h"
#include "vcl/button.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/form_widget.h"
#include "vcl/qt/qt_text.h"
#include "vcl/qt/scale.h"

namespace vcl {

namespace qt {

FormWidget::FormWidget(TForm* form) : QWidget(nullptr), form_(form) {
    setAttribute(Qt::WA_QuitOnClose, false);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // The title bar's close reaches the form as its system command; the
    // form decides what closing means.
    event->ignore();
    TForm* form = form_;
    Guarded(form, [form] { form->Perform(WM_SYSCOMMAND, SC_CLOSE, 0); });
}

void FormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool minimisedNow = windowState() & Qt::WindowMinimized;
    const bool minimisedBefore = change->oldState() & Qt::WindowMinimized;
    if (!minimisedNow || minimisedBefore || minimisingByProgram) return;
    // The window system has minimised the window already; the command
    // follows once this event is done.
    TForm* form = form_;
    QTimer::singleShot(0, this, [form] { Guarded(form, [form] { form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0); }); });
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Reached here: the focused control did not take Enter itself.
        std::vector<TComponent*> pending{form_};
        while (!pending.empty()) {
            TComponent* component = pending.back();
            pending.pop_back();
            auto* button = dynamic_cast<TButton*>(component);
            if (button && button->Default() && button->Showing() && button->Enabled()) {
                Guarded(button, [button] { button->Click(); });
                return;
            }
            for (int i = 0; i < component->ComponentCount(); ++i) pending.push_back(component->Components(i));
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace qt

namespace {
qt::FormWidget* WidgetOf(const TForm* form) {
    return static_cast<qt::FormWidget*>(form->Impl().widget.data());
}
}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, new ControlImpl(this, new qt::FormWidget(this))) {
    TControl::SetVisible(false);
}

TForm::~TForm() {
    if (Application && Application->MainForm() == this) Application->FormGone(this);
}

void TForm::SetClientSize(int width, int height) {
    SetBounds(Left(), Top(), width, height);
    if (auto* widget = WidgetOf(this)) widget->setFixedSize(qt::Scaled(width), qt::Scaled(height));
}

int TForm::ClientWidth() const { return Width(); }
int TForm::ClientHeight() const { return Height(); }

void TForm::SetBorderStyle(TFormBorderStyle style) {
    auto* widget = WidgetOf(this);
    if (!widget) return;
    if (style == TFormBorderStyle::bsSingle)
        widget->setFixedSize(qt::Scaled(Width()), qt::Scaled(Height()));
    else
        widget->setMinimumSize(0, 0), widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TForm::SetBorderIcons(unsigned icons) {
    auto* widget = WidgetOf(this);
    if (!widget) return;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    widget->setWindowFlags(flags);
}

void TForm::SetPosition(TPosition position) {
    if (auto* widget = WidgetOf(this)) widget->centreAtFirstShow = position == TPosition::poScreenCenter;
}

void TForm::Show() {
    auto* widget = WidgetOf(this);
    if (!widget) return;
    if (widget->isVisible()) {
        if (widget->isMinimized()) widget->showNormal();
        widget->raise();
        widget->activateWindow();
        return;
    }
    TControl::SetVisible(true);
    // OnShow runs while the window is still invisible. Should it fail, the
    // failure is shown and the window appears all the same.
    Guarded(this, [this] {
        if (OnShow) OnShow(this);
    });
    if (!widget || Visible() == false) return;
    if (widget->centreAtFirstShow && !widget->centred) {
        widget->centred = true;
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->geometry();
            widget->winId();  // the frame is known once the system window exists
            const QMargins frame = widget->windowHandle() ? widget->windowHandle()->frameMargins() : QMargins();
            const int outerWidth = widget->width() + frame.left() + frame.right();
            const int outerHeight = widget->height() + frame.top() + frame.bottom();
            widget->move(area.x() + std::max(0, (area.width() - outerWidth) / 2),
                         area.y() + std::max(0, (area.height() - outerHeight) / 2));
        }
    }
    if (Application) widget->setWindowIconText(qt::ToQt(Application->Title()));
    widget->show();
    widget->raise();
    widget->activateWindow();
}

void TForm::Hide() {
    TControl::SetVisible(false);
    auto* widget = WidgetOf(this);
    if (!widget) return;
    widget->hide();
    // Shown again, the window comes back normal, not minimised.
    if (widget->windowState() & Qt::WindowMinimized)
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
}

void TForm::Close() {
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

bool TForm::Minimized() const {
    const auto* widget = WidgetOf(this);
    return widget && widget->isMinimized();
}

void TForm::Minimize() {
    auto* widget = WidgetOf(this);
    if (!widget || widget->isMinimized()) return;
    widget->minimisingByProgram = true;
    widget->showMinimized();
    widget->minimisingByProgram = false;
}

TPoint TForm::WindowOrigin() const {
    TPoint point;
    if (const auto* widget = WidgetOf(this)) {
        const QRect frame = widget->frameGeometry();
        point.x = frame.x();
        point.y = frame.y();
    }
    return point;
}

TWinControl* TForm::ActiveControl() const {
    const auto* widget = WidgetOf(this);
    if (!widget) return nullptr;
    return dynamic_cast<TWinControl*>(qt::ControlOf(widget->focusWidget()));
}

void TForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_SYSCOMMAND) {
        switch (message.WParam & 0xFFF0) {
            case SC_MINIMIZE: Minimize(); return;
            case SC_RESTORE:
                if (auto* widget = WidgetOf(this)) widget->showNormal();
                return;
            case SC_CLOSE: Perform(WM_CLOSE, 0, 0); return;
            default: break;
        }
    } else if (message.Msg == WM_CLOSE) {
        Close();
        return;
    }
    TWinControl::Dispatch(message);
}

void TForm::DoCreate() {
    Guarded(this, [this] {
        if (OnCreate) OnCreate(this);
    });
}

void TForm::BeforeDestruction() {
    if (destroyed_) return;
    destroyed_ = true;
    Guarded(this, [this] {
        if (OnDestroy) OnDestroy(this);
    });
}

}  // namespace vcl
