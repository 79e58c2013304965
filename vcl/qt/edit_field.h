#pragma once
// The widget of an edit control. Up to a few thousand characters it is Qt's
// own line edit, with all the editing a user knows from it. Past that it is
// the long-text field (line_field.h): the line edit lays out its whole text
// at every change and every paint, and a clipboard of megabytes would freeze
// the window. The control's widget is exchanged as the text crosses the
// threshold (native::NeedsLongField), by the program or by the user.

#include <QString>

#include "vcl/native/edit.h"

class QWidget;

namespace vcl::qt {

bool IsEditField(const QWidget* widget);
QString EditFieldText(const QWidget* widget);
// As the program sets it: no selection, no undo, the cursor at the end.
void SetEditFieldText(QWidget* widget, const QString& text);

}  // namespace vcl::qt
