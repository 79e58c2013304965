/*
 * Writes the bounds of the form and its controls as text, from a call queued on the form.
 * ScheduleLayoutDump takes the path and queues; WriteLayout then walks MainFormLayout().controls,
 * so the lines follow the table's order.
 */
#include "shell/layout_dump.h"

#include <cstdlib>
#include <fstream>

#include "shell/main_form_layout.h"
#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/port.h"

namespace zarbel::shell {

namespace {

void WriteLayout(const vcl::TForm& form, const char* path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const vcl::TRect client = form.ShownBounds();
    out << "form " << client.Width() << ' ' << client.Height() << '\n';
    for (const ControlLayout& entry : MainFormLayout().controls) {
        // An entry whose name finds no component, or one that is not a TControl, gets no line.
        const auto* control = dynamic_cast<const vcl::TControl*>(form.FindComponent(entry.name));
        if (!control) continue;
        const vcl::TRect bounds = control->ShownBounds();
        out << entry.name << ' ' << bounds.Left << ' ' << bounds.Top << ' ' << bounds.Width() << ' '
            << bounds.Height() << '\n';
    }
}

}  // namespace

void ScheduleLayoutDump(vcl::TForm* form) {
    // The queued call keeps this pointer, not a copy, so the variable must stay unchanged until
    // then.
    const char* path = std::getenv("ZARBEL_DUMP_LAYOUT");
    if (!path || !*path) return;
    // Once the window is up, after the message that shows it.
    vcl::QueueCall(form, [form, path] { vcl::Guarded(form, [form, path] { WriteLayout(*form, path); }); });
}

}  // namespace zarbel::shell
