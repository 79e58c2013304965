#include <QEvent>
#include <QGroupBox>

#include "vcl/qt/control_impl.h"

namespace vcl::qt {

namespace {

// Qt's group box takes the theme's button-press keys for its check box, with
// or without one: under GNOME's theme these include Enter, which then never
// reached the window's default button. A frame without a check box handles
// keys as any widget, passing them on.
class GroupBoxWidget : public QGroupBox {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) return QWidget::event(event);
        return QGroupBox::event(event);
    }
};

}  // namespace

QWidget* NewGroupBoxWidget() {
    auto* box = new GroupBoxWidget;
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace vcl::qt
