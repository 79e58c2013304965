/*
 * Builds the frame as a windowed control of native kind GroupBox.
 */
#include "vcl/group_box.h"

namespace vcl {

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, NativeKind::GroupBox) {}

}  // namespace vcl
