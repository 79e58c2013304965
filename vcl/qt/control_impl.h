#pragma once
// The Qt side of a control: its widget, and the ways back from a widget or
// a handle to the control.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "vcl/control.h"

namespace vcl {

class ControlImpl {
public:
    ControlImpl(TControl* control, NativeKind kind);
    ~ControlImpl();
    ControlImpl(const ControlImpl&) = delete;
    ControlImpl& operator=(const ControlImpl&) = delete;

    TControl* const control;
    const NativeKind kind;

    // The widget; null once Qt deleted it with its parent.
    QWidget* Widget() const { return widget_.data(); }
    // Applies a change to the widget while there is one.
    void Apply(const std::function<void(QWidget*)>& change) {
        if (widget_) change(widget_.data());
    }
    // Puts another widget in the place of this control's: the same parent,
    // place, font, state, tab order and focus. The one it replaces is only
    // hidden and handed back, as it may be in the middle of its own event.
    QWidget* ReplaceWidget(QWidget* next);

private:
    QPointer<QWidget> widget_;
};

namespace qt {

// The widget of each kind of control. The control is still being
// constructed: it is taken for its class only when its events come.
QWidget* NewButtonWidget(TControl* button);
QWidget* NewEditWidget();
QWidget* NewComboBoxWidget();
QWidget* NewGroupBoxWidget();
QWidget* NewStaticTextWidget();
QWidget* NewRadioButtonWidget(TControl* radio);
QWidget* NewFormWidget(TControl* form);

// The widget of a control of a known kind.
template <class Widget>
Widget* WidgetAs(const ControlImpl& impl) {
    return static_cast<Widget*>(impl.Widget());
}

// The control a widget stands for, or null.
TControl* ControlOf(const QWidget* widget);
QWidget* WidgetOf(const TControl* control);

// Handles: numbers given to windows when first asked for.
HWND NewHandle(TWinControl* control);
TWinControl* WindowOfHandle(HWND handle);
// The application's own window.
HWND ApplicationHandle();
void SetApplicationHandle(HWND handle);
bool ApplicationWindowShown();
void SetApplicationWindowShown(bool shown);

}  // namespace qt
}  // namespace vcl
