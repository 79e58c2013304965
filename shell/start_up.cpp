#include "shell/start_up.h"

#include "shell/application_title.h"
#include "shell/command_line_split.h"
#include "shell/end_signals.h"
#include "shell/exit_program.h"
#include "shell/main_form.h"
#include "vcl/application.h"
#include "vcl/port.h"

namespace zarbel::shell {

using vcl::Application;

namespace {
constexpr unsigned NotifyAreaWaitMilliseconds = 5000;
}  // namespace

void StartUp(const std::string& firstArgument, void (*enterFolder)()) {
    Application->Initialize();
    Application->OnEndRequest = ExitAsAsked;
    CatchEndSignals();
    Application->SetTitle(ApplicationTitle);
    if (enterFolder) enterFolder();
    Application->CreateForm(&frmCreatefromClipBoard);
    // Without a notification area a hidden window could never be reached:
    // then it shows at start whatever the command line says. A panel
    // started with the session may come a moment after the program; the
    // icon, added already, docks as soon as it does.
    if (!ShowsWindowAtStart(firstArgument) && vcl::WaitForNotifyArea(NotifyAreaWaitMilliseconds))
        Application->SetShowMainForm(false);
}

int RunProgram(const std::string& firstArgument, void (*enterFolder)()) {
    vcl::ApplicationScope scope;
    try {
        StartUp(firstArgument, enterFolder);
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    return 0;
}

}  // namespace zarbel::shell
