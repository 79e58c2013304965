#include "shell/start_up.h"

#include "shell/application_title.h"
#include "shell/command_line_split.h"
#include "shell/main_form.h"
#include "vcl/application.h"
#include "vcl/port.h"

namespace zarbel::shell {

using vcl::Application;

void StartUp(const std::string& firstArgument) {
    Application->Initialize();
    Application->SetTitle(ApplicationTitle);
    // Without a notification area a hidden window could never be reached:
    // then it shows at start whatever the command line says.
    if (!ShowsWindowAtStart(firstArgument) && vcl::NotifyAreaAvailable()) Application->SetShowMainForm(false);
    Application->CreateForm(&frmCreatefromClipBoard);
}

int RunProgram(const std::string& firstArgument) {
    vcl::ApplicationScope scope;
    try {
        StartUp(firstArgument);
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    return 0;
}

}  // namespace zarbel::shell
