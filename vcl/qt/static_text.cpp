/*
 * Makes a label that shows markup characters literally and does not take the focus.
 */
#include <QLabel>

#include "vcl/qt/control_impl.h"

namespace vcl::qt {

QWidget* NewStaticTextWidget() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

}  // namespace vcl::qt
