// The program as its entry point runs it, with one scripted action once the
// message loop runs, and a report on standard output: whether the window
// showed at start, each icon call, each message box, and a normal return.
//
//   zarbel_scripted ACTION [program arguments...]
//
// ACTION: close (the title bar's close), Button3, mnuExit1, mnuQuelmar,
// minimise-then-close, add (site "A-0001" with the chosen data file and
// template, then the title bar's close), idle (nothing: makes the file that
// ZARBEL_TEST_IDLE_FLAG names and waits in the loop). ZARBEL_TEST_TRAY=0 or 1 forces whether a
// notification area exists.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/command_line_split.h"
#include "shell/main_form.h"
#include "shell/start_up.h"
#include "vcl/testing.h"

using namespace zarbel::shell;
using namespace vcl;

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Act(const std::string& action) {
    auto* form = frmCreatefromClipBoard;
    Say(std::string("shown ") + (form->Showing() ? "1" : "0"));
    if (action == "close") {
        vcl::testing::ActOnWindow(form, vcl::testing::WindowAction::Close);
    } else if (action == "Button3") {
        form->Button3->Click();
    } else if (action == "mnuExit1") {
        form->mnuExit1->Click();
    } else if (action == "mnuQuelmar") {
        form->mnuQuelmar->Click();
    } else if (action == "add") {
        form->Edit1->SetUtf8Text("A-0001");
        form->Edit2->SetUtf8Text("http://A-0001/");
        form->Button2->Click();
        vcl::testing::ActOnWindow(form, vcl::testing::WindowAction::Close);
    } else if (action == "idle") {
        if (const char* flag = std::getenv("ZARBEL_TEST_IDLE_FLAG"))
            if (std::FILE* made = std::fopen(flag, "wb")) std::fclose(made);
    } else if (action == "minimise-then-close") {
        form->Perform(WM_ICONNOTIFY, 1, WM_LBUTTONDOWN);
        form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Say(std::string("after minimise ") + (form->Showing() ? "1" : "0"));
        vcl::testing::ActOnWindow(form, vcl::testing::WindowAction::Close);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string action = argv[1];
    // The program's own arguments: what follows ACTION.
    const std::string firstArgument = FirstArgument(argc - 1, argv + 1);

    vcl::ApplicationScope scope;
    vcl::testing::SetNotifyIconObserver([](vcl::DWORD message, const vcl::NOTIFYICONDATA& data) {
        Say(std::string(message == NIM_ADD ? "NIM_ADD " : message == NIM_DELETE ? "NIM_DELETE " : "NIM ") +
            data.szTip);
    });
    vcl::testing::SetMessageBoxHook([](const vcl::testing::MessageBoxCall& call) {
        Say("MessageBox " + call.Caption + "|" + call.Text);
        return IDOK;
    });
    if (const char* tray = std::getenv("ZARBEL_TEST_TRAY"))
        vcl::testing::SetNotifyAreaOverride(std::strcmp(tray, "1") == 0);
    try {
        StartUp(firstArgument);
        vcl::QueueCall(frmCreatefromClipBoard, [action] { vcl::Guarded(nullptr, [action] { Act(action); }); });
        vcl::Application->Run();
    } catch (const std::exception& error) {
        vcl::Application->ShowException(error);
    }
    Say("returned");
    return 0;
}
