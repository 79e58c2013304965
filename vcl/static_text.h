#pragma once
// A text label that takes no focus.

#include "vcl/control.h"

namespace vcl {

class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* owner);
};

}  // namespace vcl
