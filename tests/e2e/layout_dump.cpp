// Built into the program the end-to-end test runs: where ZARBEL_DUMP_LAYOUT
// names a file, each form's layout goes there once the form has come up,
// for the test to compare with the design.

#include <cstdlib>
#include <fstream>
#include <string>

#include "vcl/form.h"
#include "vcl/testing.h"

namespace {

const bool installed = [] {
    const char* path = std::getenv("ZARBEL_DUMP_LAYOUT");
    if (!path || !*path) return false;
    vcl::SetFormShownObserver([file = std::string(path)](vcl::TForm* form) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << vcl::testing::LayoutRecord(*form);
    });
    return true;
}();

}  // namespace
