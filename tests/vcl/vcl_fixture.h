#pragma once
// What the stand-in's tests share: recorded message boxes, a form to put
// controls on, and waiting for the message loop. Public headers and the
// test seam only.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

using testing::WaitFor;

// Shows the form and waits until it is the active window, as a click on it
// would make it.
inline bool ShowActive(TForm* form) {
    form->Show();
    return testing::ActivateForm(form);
}

inline void ProcessEvents() {
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
}

// A handle that names no window.
inline HWND NoSuchWindow() {
    return (HWND)(std::uintptr_t)0x7FFFFFF0;  // NOLINT: a number on one system, a pointer on the other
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
