// The program as its entry point runs it, with one scripted action once the
// message loop runs, and a report on standard output: whether the window
// showed at start, each icon call, each message box, and a normal return.
//
//   zarbel_scripted ACTION [program arguments...]
//
// ACTION: close (the title bar's close), Button3, mnuExit1, mnuQuelmar,
// minimise-then-close. ZARBEL_TEST_TRAY=0 or 1 forces whether a
// notification area exists.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/main_form.h"
#include "shell/start_up.h"
#include "vcl/qt/control_impl.h"
#include "vcl/testing.h"

using namespace zarbel::shell;

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Act(const std::string& action) {
    auto* form = frmCreatefromClipBoard;
    Say(std::string("shown ") + (form->Showing() ? "1" : "0"));
    if (action == "close") {
        form->Impl().widget->close();
    } else if (action == "Button3") {
        form->Button3->Click();
    } else if (action == "mnuExit1") {
        form->mnuExit1->Click();
    } else if (action == "mnuQuelmar") {
        form->mnuQuelmar->Click();
    } else if (action == "minimise-then-close") {
        form->Perform(WM_ICONNOTIFY, 1, WM_LBUTTONDOWN);
        form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Say(std::string("after minimise ") + (form->Showing() ? "1" : "0"));
        form->Impl().widget->close();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string action = argv[1];
    // The program's own command line: its name, then what follows ACTION.
    argv[1] = argv[0];
    int programArgc = argc - 1;
    char** programArgv = argv + 1;

    ApplicationScope scope(programArgc, programArgv);
    vcl::testing::SetNotifyIconObserver([](vcl::DWORD message, const vcl::NOTIFYICONDATA& data) {
        Say(std::string(message == vcl::NIM_ADD ? "NIM_ADD " : message == vcl::NIM_DELETE ? "NIM_DELETE " : "NIM ") +
            data.szTip);
    });
    vcl::testing::SetMessageBoxHook([](const vcl::testing::MessageBoxCall& call) {
        Say("MessageBox " + call.Caption + "|" + call.Text);
        return vcl::IDOK;
    });
    if (const char* tray = std::getenv("ZARBEL_TEST_TRAY"))
        vcl::testing::SetNotifyAreaOverride(std::strcmp(tray, "1") == 0);
    try {
        StartUp(programArgc > 1 ? programArgv[1] : "");
        vcl::QueueCall(frmCreatefromClipBoard, [action] { vcl::Guarded(nullptr, [action] { Act(action); }); });
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    Say("returned");
    return 0;
}
