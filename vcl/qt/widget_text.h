#pragma once
// The window text of any widget the stand-in makes.

#include <QString>

class QWidget;

namespace vcl::qt {

QString WidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);

}  // namespace vcl::qt
