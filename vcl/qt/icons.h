#pragma once
// Icon handles.

#include <QIcon>

#include "vcl/win_types.h"

namespace vcl::qt {

HICON NewIconHandle(const QIcon& icon);
// A null icon for an unknown handle.
QIcon IconOfHandle(HICON handle);
// Drops every icon; before the Qt application goes.
void ReleaseIcons();

}  // namespace vcl::qt
