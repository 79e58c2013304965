// The test seam on Qt: the user's keys and clicks through QTest, and what
// the widgets show.

#include "vcl/testing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>

#include "vcl/combo_box.h"
#include "vcl/form.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/scale.h"
#include "vcl/qt/widget_text.h"

namespace vcl::testing {

namespace {

// Letters and digits are mapped by their distance from the first of their run: 'C' is 'A' + 2 and
// gives Key_A + 2, Key_C. Whatever has no case here, a lower-case letter included, becomes
// Key_unknown.
Qt::Key QtKey(WORD key) {
    switch (key) {
        case VK_TAB: return Qt::Key_Tab;
        case VK_RETURN: return Qt::Key_Return;
        case VK_ESCAPE: return Qt::Key_Escape;
        case VK_BACK: return Qt::Key_Backspace;
        case VK_DELETE: return Qt::Key_Delete;
        case VK_HOME: return Qt::Key_Home;
        case VK_END: return Qt::Key_End;
        case VK_LEFT: return Qt::Key_Left;
        case VK_RIGHT: return Qt::Key_Right;
        default: break;
    }
    if (key >= 'A' && key <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (key - 'A'));
    if (key >= '0' && key <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (key - '0'));
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers QtModifiers(unsigned shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift & WithShift) modifiers |= Qt::ShiftModifier;
    if (shift & WithAlt) modifiers |= Qt::AltModifier;
    if (shift & WithControl) modifiers |= Qt::ControlModifier;
    return modifiers;
}

// QRect::right() is left + width - 1, so the far edges are computed from the size: left 10 and
// width 100 give 110, where right() would give 109.
TRect FromQt(const QRect& rect) {
    return TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

bool MainIconFromResource() {
    return QFile::exists(QStringLiteral(":/MAINICON"));
}

// The key goes to this control's widget, not to whichever one has the focus. A control without a
// widget gets nothing.
void PressKey(TWinControl* control, WORD key, unsigned shift) {
    if (QWidget* widget = qt::WidgetOf(control)) QTest::keyClick(widget, QtKey(key), QtModifiers(shift));
}

// The click reaches the window first, as the window system gives it, and
// Qt passes it on to the widget under the pointer.
static void ClickAt(QWidget* widget, QPoint point) {
    QWindow* window = widget->window()->windowHandle();
    // A window that has no system window yet has no QWindow to click, so the event goes straight
    // to the widget.
    if (!window) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
        return;
    }
    // The point is the widget's own and the window needs it in its coordinates: (5, 5) in a widget
    // at (20, 30) becomes (25, 35).
    QTest::mouseClick(window, Qt::LeftButton, {}, widget->mapTo(widget->window(), point));
}

void ClickControl(TControl* control) {
    if (QWidget* widget = qt::WidgetOf(control)) ClickAt(widget, widget->rect().center());
}

void ClickControlAt(TControl* control, int x, int y) {
    // The caller's 96 dpi pixels become the widget's pixels here; ClickControl needs no scaling,
    // as it takes the centre from the widget itself.
    if (QWidget* widget = qt::WidgetOf(control)) ClickAt(widget, QPoint(qt::Scaled(x), qt::Scaled(y)));
}

// The condition is tested before any event is handled, so one that already holds returns at once.
// The limit of five seconds is looked at only between rounds: a slow handler or condition can
// overrun it.
bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool ActivateForm(TForm* form) {
    QWidget* widget = qt::WidgetOf(form);
    if (!widget) return false;
    // The offscreen platform does not activate a window shown a second
    // time, whose system window it still counts as focused.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (QApplication::activeWindow() != widget) QApplication::setActiveWindow(widget);
    // The captured pointer is only compared, never followed, while the handled events run.
    return WaitFor([widget] { return QApplication::activeWindow() == widget; });
}

void ActOnWindow(TForm* form, WindowAction action) {
    QWidget* widget = qt::WidgetOf(form);
    if (!widget) return;
    switch (action) {
        // close() sends a close event first, so the form can still refuse.
        case WindowAction::Close: widget->close(); break;
        case WindowAction::Minimize: widget->showMinimized(); break;
    }
}

void DragWindowTo(TForm* form, int x, int y) {
    // For a window, move() places the frame's corner, in the same unscaled pixels that WindowFrame
    // reports.
    if (QWidget* widget = qt::WidgetOf(form)) widget->move(x, y);
}

TRect WindowFrame(const TForm* form) {
    const QWidget* widget = qt::WidgetOf(form);
    return widget ? FromQt(widget->frameGeometry()) : TRect{};
}

TRect ScreenBounds() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? FromQt(screen->geometry()) : TRect{};
}

bool UserCanResize(const TForm* form) {
    const QWidget* widget = qt::WidgetOf(form);
    // A fixed size means equal minimum and maximum; a form free in just one direction still counts
    // as resizable.
    return widget && widget->minimumSize() != widget->maximumSize();
}

std::string NativeText(const TControl* control) {
    const QWidget* widget = qt::WidgetOf(control);
    return widget ? qt::WidgetText(widget).toStdString() : std::string();
}

void TypeNativeText(TControl* control, const std::string& utf8) {
    // The text is replaced as a whole, without key events; PressKey is the way to send single
    // keys.
    if (QWidget* widget = qt::WidgetOf(control)) qt::SetWidgetText(widget, QString::fromStdString(utf8));
}

std::string NativeToolTip(const TControl* control) {
    const QWidget* widget = qt::WidgetOf(control);
    return widget ? widget->toolTip().toStdString() : std::string();
}

ShownFont NativeFont(const TControl* control) {
    ShownFont shown;
    const QWidget* widget = qt::WidgetOf(control);
    if (!widget) return shown;
    // QFontInfo tells the font actually matched, while widget->font() alone tells the one asked
    // for.
    const QFontInfo info(widget->font());
    shown.Family = info.family().toStdString();
    shown.PixelSize = info.pixelSize();
    const QColor color = widget->palette().color(QPalette::WindowText);
    // Red goes in the lowest byte: red 255, green 128, blue 0 give 0x000080FF.
    shown.Color = color.red() | (color.green() << 8) | (color.blue() << 16);
    return shown;
}

void SetHighContrastScheme(bool on) {
    // Holds the palette from before the scheme and, by being set, tells that the scheme is on. A
    // second call with true must not save again, or the scheme itself would be restored later.
    static std::optional<QPalette> saved;
    if (on && !saved) {
        saved = QApplication::palette();
        QPalette scheme;
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) scheme.setColor(role, Qt::white);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) scheme.setColor(role, Qt::black);
        QApplication::setPalette(scheme);
    } else if (!on && saved) {
        QApplication::setPalette(*saved);
        saved.reset();
    }
}

bool AcceptsTyping(const TComboBox* combo) {
    const auto* widget = qobject_cast<const QComboBox*>(qt::WidgetOf(combo));
    return widget && widget->isEditable();
}

void SetForeignClipboardText(const std::string& utf8) {
    // The length is passed along so that a zero character does not end the text.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string ForeignClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void WhileMenuOpens(std::function<WORD(const OpenMenu* menu)> act) {
    // Call this before opening the menu: the timer fires from the event loop, also the one a menu
    // runs while open. act is captured by copy because this function has returned by then.
    QTimer::singleShot(50, [act] {
        // An open popup that is no menu, such as a combo box's list, also counts as none.
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open) {
            act(nullptr);
            return;
        }
        OpenMenu menu;
        menu.Origin.x = open->pos().x();
        menu.Origin.y = open->pos().y();
        for (QAction* action : open->actions())
            menu.Captions.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        const WORD key = act(&menu);
        // A key of 0 presses nothing and leaves the menu as act left it.
        if (key) QTest::keyClick(open, QtKey(key));
    });
}

}  // namespace vcl::testing
