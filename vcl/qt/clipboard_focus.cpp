#include "vcl/qt/clipboard_focus.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include "vcl/native/form.h"
#include "vcl/qt/form_widget.h"
#include "vcl/qt/wayland_desktop.h"

namespace vcl::qt {

namespace {

// After the focus came. XWayland takes the clipboard over from the
// compositor only once one of its windows is focused, and the first read
// may come before that and find nothing.
constexpr int OfferMomentMs = 2000;

class ClipboardWait : public QObject {
public:
    explicit ClipboardWait(FormWidget& form) : QObject(&form), form_(form) {
        form.installEventFilter(this);
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            // The program's own copy, from a field, is no news.
            if (mode == QClipboard::Clipboard && !QGuiApplication::clipboard()->ownsClipboard()) Offer();
        });
        moment_.setSingleShot(true);
        connect(&moment_, &QTimer::timeout, this, &ClipboardWait::Stop);
        if (form.isActiveWindow()) Focused();
    }

    void Stop() {
        stopped_ = true;
        form_.removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            Focused();
        else if (event->type() == QEvent::Hide)
            Stop();
        return false;
    }

private:
    void Focused() {
        if (!moment_.isActive()) moment_.start(OfferMomentMs);
        Offer();
    }

    // Told from the loop, once the event that brought the clipboard is done.
    void Offer() {
        if (stopped_ || !form_.isActiveWindow()) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (stopped_) return;
                events::ClipboardArrived(form_.Form());
            },
            Qt::QueuedConnection);
    }

    FormWidget& form_;
    QTimer moment_;
    bool stopped_ = false;
};

}  // namespace

bool ClipboardReadableNow() {
    return !OnWaylandDesktop() || QGuiApplication::focusWindow();
}

void AwaitClipboard(FormWidget& form) {
    if (!OnWaylandDesktop()) return;
    if (auto* earlier = static_cast<ClipboardWait*>(form.clipboardWait.data())) earlier->Stop();
    form.clipboardWait = new ClipboardWait(form);
}

}  // namespace vcl::qt
