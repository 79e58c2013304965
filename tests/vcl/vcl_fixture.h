#pragma once
// What the stand-in's tests share: recorded message boxes, a form to put
// controls on, and waiting for the event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "vcl/qt/control_impl.h"
#include "vcl/testing.h"
#include "vcl/vcl.h"

namespace vcl::test {

// Message boxes answered without showing, while it lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        testing::SetMessageBoxHook([this](const testing::MessageBoxCall& call) {
            calls.push_back(call);
            return answer;
        });
    }
    ~MessageBoxRecorder() { testing::SetMessageBoxHook({}); }
    std::vector<testing::MessageBoxCall> calls;
    int answer = IDOK;
};

inline QWidget* WidgetOf(const TControl* control) {
    return control->Impl().widget.data();
}

// Handles events until the condition holds or a few seconds have passed.
inline bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Shows the form and waits until it is the active window, as a click on it
// would make it.
inline bool ShowActive(TForm* form) {
    form->Show();
    QWidget* widget = form->Impl().widget.data();
    // The offscreen platform does not activate a window shown a second
    // time, whose system window it still counts as focused.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (QApplication::activeWindow() != widget) QApplication::setActiveWindow(widget);
    return WaitFor([widget] { return QApplication::activeWindow() == widget; });
}

inline void ProcessEvents() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A form that frees itself, with its controls, at the end of a test.
struct FormHolder {
    explicit FormHolder(TForm* created) : form(created) {}
    ~FormHolder() { form->Free(); }
    TForm* operator->() const { return form; }
    TForm* form;
};

inline TForm* NewForm() {
    auto* form = new TForm(nullptr);
    form->SetClientSize(200, 150);
    return form;
}

}  // namespace vcl::test
