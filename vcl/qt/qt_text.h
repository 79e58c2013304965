#pragma once
// Window texts cross into Qt here: code page 932 bytes to and from QString.

#include <QString>
#include <string>

namespace vcl::qt {

QString ToQt(const std::string& cp932);
// A character without a code page 932 form becomes "?".
std::string FromQt(const QString& text);
// UTF-8, written once into room of the exact size: QString::toStdString
// first takes three bytes a character, which a clipboard of megabytes feels.
std::string ToUtf8(QStringView text);

}  // namespace vcl::qt
