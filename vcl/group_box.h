#pragma once
// A captioned frame that holds other controls; it takes no focus.

#include "vcl/control.h"

namespace vcl {

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
};

}  // namespace vcl
