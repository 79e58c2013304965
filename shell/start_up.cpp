#include "shell/start_up.h"

#include "shell/application_title.h"
#include "shell/command_line_split.h"
#include "shell/main_form.h"
#include "vcl/application.h"
#include "vcl/port.h"

namespace zarbel::shell {

void StartUp(const std::string& firstArgument) {
    Application->Initialize();
    Application->SetTitle(ApplicationTitle);
    // Without a notification area a hidden window could never be reached:
    // then it shows at start whatever the command line says.
    if (!ShowsWindowAtStart(firstArgument) && NotifyAreaAvailable()) Application->SetShowMainForm(false);
    Application->CreateForm(&frmCreatefromClipBoard);
}

int RunProgram(int argc, char** argv) {
    ApplicationScope scope(argc, argv);
    try {
        StartUp(argc > 1 ? argv[1] : "");
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    return 0;
}

}  // namespace zarbel::shell
