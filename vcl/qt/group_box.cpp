#include "vcl/group_box.h"

#include <QGroupBox>

#include "vcl/qt/control_impl.h"

namespace vcl {

namespace {
QGroupBox* NewGroupBox() {
    auto* box = new QGroupBox;
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
}  // namespace

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new ControlImpl(this, NewGroupBox())) {
    Impl().focusable = false;
}

}  // namespace vcl
