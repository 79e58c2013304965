// The test seam's reading of a form's layout, the same on every backend.

#include <sstream>

#include "vcl/form.h"
#include "vcl/testing.h"

namespace vcl::testing {

std::string LayoutRecord(const TForm& form) {
    std::ostringstream out;
    const TRect client = form.ShownBounds();
    out << "form " << client.Width() << ' ' << client.Height() << '\n';
    for (int i = 0; i < form.ComponentCount(); ++i) {
        const auto* control = dynamic_cast<const TControl*>(form.Components(i));
        if (!control) continue;
        const TRect bounds = control->ShownBounds();
        out << control->Name() << ' ' << bounds.Left << ' ' << bounds.Top << ' ' << bounds.Width() << ' '
            << bounds.Height() << '\n';
    }
    return out.str();
}

}  // namespace vcl::testing
