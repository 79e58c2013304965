#include "vcl/static_text.h"

#include <QLabel>

#include "vcl/qt/control_impl.h"

namespace vcl {

namespace {
QLabel* NewLabel() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}
}  // namespace

TStaticText::TStaticText(TComponent* owner) : TWinControl(owner, new ControlImpl(this, NewLabel())) {
    Impl().focusable = false;
}

}  // namespace vcl
