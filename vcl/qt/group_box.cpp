#include <QGroupBox>

#include "vcl/qt/control_impl.h"

namespace vcl::qt {

QWidget* NewGroupBoxWidget() {
    auto* box = new QGroupBox;
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace vcl::qt
