#pragma once
// The standard menu of an edit field: Undo, Cut, Copy, Paste, Delete and
// Select All, each item's command the message that does it (EM_SETSEL
// for Select All).

#include "vcl/win_types.h"

namespace vcl::win32 {

// A popup menu the caller destroys, in the system's own words where it has
// the edit control's menu.
HMENU StandardEditMenu();

}  // namespace vcl::win32
