#pragma once
// A record of where the main window's controls stand, for checking the
// layout from outside: written when the environment variable
// ZARBEL_DUMP_LAYOUT names a file, each time the window has come up.
// Lines: "form <client width> <client height>", then "<name> <left> <top>
// <width> <height>" per control of the layout, relative to its parent, in
// screen pixels.

namespace vcl {
class TForm;
}

namespace zarbel::shell {

void ScheduleLayoutDump(vcl::TForm* form);

}  // namespace zarbel::shell
