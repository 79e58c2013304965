#include "vcl/qt/qt_text.h"

#include "core/system/code_page.h"

namespace vcl::qt {

QString ToQt(const std::string& cp932) {
    return QString::fromStdString(zarbel::system::Cp932ToUtf8Lossy(cp932));
}

std::string FromQt(const QString& text) {
    return zarbel::system::Utf8ToCp932Lossy(text.toStdString());
}

}  // namespace vcl::qt
