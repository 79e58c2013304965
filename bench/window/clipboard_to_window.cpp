// From the icon's left button to the window shown with the proposal taken
// from the clipboard, which another program owns; then the process's peak
// resident memory. One showing a process, so that the peak is this one's.
//
//   zarbel_window_bench    prints: <seconds> <peak KiB> <URL field's length>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "shell/application_title.h"
#include "shell/main_form.h"
#include "vcl/application.h"
#include "vcl/testing.h"

using namespace zarbel::shell;

namespace {

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main() {
    vcl::ApplicationScope scope;
    vcl::Application->Initialize();
    vcl::Application->SetTitle(ApplicationTitle);
    vcl::Application->SetShowMainForm(false);
    vcl::Application->CreateForm(&frmCreatefromClipBoard);
    vcl::Application->ProcessMessages();

    const auto start = std::chrono::steady_clock::now();
    frmCreatefromClipBoard->Perform(WM_ICONNOTIFY, 1, WM_LBUTTONDOWN);
    vcl::testing::WaitFor([] { return frmCreatefromClipBoard->Showing(); });
    vcl::Application->ProcessMessages();  // the first paint
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    // The peak first: reading the field back costs a copy of its own.
    const long peak = PeakKiB();
    std::printf("%.3f %ld %zu\n", took.count(), peak, frmCreatefromClipBoard->Edit2->Utf8Text().size());
    return 0;
}
