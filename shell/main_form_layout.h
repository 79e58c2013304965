#pragma once
// The main window's layout, kept as data: what the window's construction
// builds its controls and menu from. Texts are code page 932.

#include "shell/main_form.h"
#include "vcl/form_layout.h"

namespace zarbel::shell {

// The layout of TfrmCreatefromClipBoard.
const vcl::TFormLayout<TfrmCreatefromClipBoard>& MainFormLayout();

}  // namespace zarbel::shell
