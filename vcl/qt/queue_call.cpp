/*
 * Runs a call later, from the event loop of the control's widget; without a widget the call is
 * dropped.
 */
#include <QMetaObject>

#include "vcl/port.h"
#include "vcl/qt/control_impl.h"

namespace vcl {

void QueueCall(TControl* context, std::function<void()> call) {
    if (!context || !context->Impl().widget) return;
    QMetaObject::invokeMethod(context->Impl().widget.data(), std::move(call), Qt::QueuedConnection);
}

}  // namespace vcl
