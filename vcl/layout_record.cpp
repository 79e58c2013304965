/*
 * Turns a form into text, its size first and then a line per control it owns, and queues the
 * writing of that text to a file.
 */
#include "vcl/layout_record.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/native.h"
#include "vcl/testing.h"

namespace vcl {

namespace testing {

std::string LayoutRecord(const TForm& form) {
    std::ostringstream out;
    const TRect client = form.ShownBounds();
    out << "form " << client.Width() << ' ' << client.Height() << '\n';
    for (int i = 0; i < form.ComponentCount(); ++i) {
        // Owned components that are not controls have no bounds, so they get no line.
        const auto* control = dynamic_cast<const TControl*>(form.Components(i));
        if (!control) continue;
        const TRect bounds = control->ShownBounds();
        out << control->Name() << ' ' << bounds.Left << ' ' << bounds.Top << ' ' << bounds.Width() << ' '
            << bounds.Height() << '\n';
    }
    return out.str();
}

}  // namespace testing

void RecordLayoutWhenAsked(TForm* form) {
    const char* path = std::getenv("ZARBEL_DUMP_LAYOUT");
    // Unset and empty both mean no record.
    if (!path || !*path) return;
    // Once the window is up, after the message that shows it.
    native::QueueCall(form->Impl(), [form, path] {
        Guarded(form, [form, path] {
            // Truncating leaves only the latest form's record in the file; binary mode keeps line
            // ends a single byte on Windows too.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << testing::LayoutRecord(*form);
        });
    });
}

}  // namespace vcl
