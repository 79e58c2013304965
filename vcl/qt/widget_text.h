#pragma once
// The window text of any widget the stand-in makes.

#include <QString>

class QLineEdit;
class QWidget;

namespace vcl::qt {

QString WidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);
// An edit field's text; a long one is drawn unshaped (see edit.cpp).
void SetEditText(QLineEdit* edit, const QString& text);

}  // namespace vcl::qt
