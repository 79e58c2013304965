#pragma once
// Shows a message box, or hands it to the test hook when one is set.

#include "vcl/testing.h"

namespace vcl::qt {

int RunMessageBox(const testing::MessageBoxCall& call);

}  // namespace vcl::qt
