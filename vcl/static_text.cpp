/*
 * Passes the static text kind to TWinControl and adds nothing else.
 */
#include "vcl/static_text.h"

namespace vcl {

TStaticText::TStaticText(TComponent* owner) : TWinControl(owner, NativeKind::StaticText) {}

}  // namespace vcl
