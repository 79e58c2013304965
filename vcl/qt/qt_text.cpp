/*
 * Converts window texts between code page 932 and QString by way of UTF-8, and writes UTF-8 into a
 * buffer measured beforehand.
 */
#include "vcl/qt/qt_text.h"

#include <QStringEncoder>

#include "core/system/code_page.h"

namespace vcl::qt {

QString ToQt(const std::string& cp932) {
    return QString::fromStdString(zarbel::system::Cp932ToUtf8Lossy(cp932));
}

std::string ToUtf8(QStringView text) {
    std::size_t length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            length += 1;
        } else if (c < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A surrogate pair is two units but one character of four bytes; the extra step keeps
            // its second half from being counted again.
            length += 4;
            ++i;
        } else {
            length += 3;  // a lone surrogate becomes U+FFFD
        }
    }
    std::string utf8(length, '\0');
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(utf8.data(), text);
    // Cuts the string to what the encoder really wrote.
    utf8.resize(static_cast<std::size_t>(end - utf8.data()));
    return utf8;
}

std::string FromQt(const QString& text) {
    return zarbel::system::Utf8ToCp932Lossy(text.toStdString());
}

}  // namespace vcl::qt
