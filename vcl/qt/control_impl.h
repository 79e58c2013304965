#pragma once
// The Qt side of a control: its widget, and the ways back from a widget or
// a handle to the control.
//
// A control inside a form gets its widget only when something needs it:
// when its form is first shown or when the program asks the widget for
// something. Until then what the program sets is kept and replayed in
// order. A program that starts hidden in the notification area so loads
// no fonts for a window it has not shown yet.

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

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

    // The widget, made now if it was not yet; null once Qt deleted it with
    // its parent.
    QWidget* Widget() const;
    bool Made() const { return made_; }
    // Applies a change to the widget now, or when it is made.
    void Apply(std::function<void(QWidget*)> change);
    // Puts another widget in the place of this control's: the same parent,
    // place, font, state, tab order and focus. The one it replaces is only
    // hidden and handed back, as it may be in the middle of its own event.
    QWidget* ReplaceWidget(QWidget* next);
    // The parent whose widget this one's goes into once made; null when
    // there is none or it has gone.
    void SetPendingParent(ControlImpl* parent);
    ControlImpl* PendingParent() const { return pendingParent_; }
    // Makes the widgets of every control below this one.
    void MakeChildren();

    // What the program set while there was no widget yet, for the questions
    // it asks before the widget is needed.
    struct Pending {
        bool checked = false;
        QStringList items;
        int itemIndex = -1;
        // The form's tab chain, applied once its controls are made.
        std::vector<TWinControl*> tabChain;
    };
    Pending pending;

private:
    void Make() const;

    mutable QPointer<QWidget> widget_;
    mutable bool made_ = false;
    mutable std::vector<std::function<void(QWidget*)>> changes_;
    ControlImpl* pendingParent_ = nullptr;
    mutable std::vector<ControlImpl*> lazyChildren_;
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
