#pragma once
// The backend's application: the window system, the message loop and calls
// run from it. Like every header here, in the class library's own terms
// (pixels at 96 dpi, code page 932 texts): the rules in vcl/*.cpp call these
// and nothing else of the window system, and the backend calls back into the
// rules through vcl::events. The port's system services (port.h,
// window_services.h) are the backend's as well, except on Windows, where
// they are the system's.

#include <functional>

#include "vcl/win_types.h"

namespace vcl {

class ControlImpl;

namespace native {
void Initialize();  // the window system; once
bool Initialized();
HWND NewApplicationWindow();  // the window that carries the taskbar entry
HICON LoadMainIcon();         // "MAINICON", else the system's stock picture
void RunLoop();               // returns after QuitLoop
void QuitLoop();
void ProcessMessages();
// Safe inside a signal handler: makes the loop call events::LoopWokenBySignal.
void WakeLoopFromSignal() noexcept;
void ClosePopups();
void Release();  // after the last form went: icons, the window system
// Runs call from the loop once the current message is done; dropped when
// the control has gone by then.
void QueueCall(ControlImpl& context, std::function<void()> call);
// The same with no control to outlive.
void PostToLoop(std::function<void()> call);
}  // namespace native

namespace events {
// After WakeLoopFromSignal, from the loop.
void LoopWokenBySignal();
// The desktop session ends for good (its end was not refused).
void SessionEnding();
}  // namespace events

}  // namespace vcl
