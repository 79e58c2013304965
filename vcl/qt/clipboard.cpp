#include "vcl/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "vcl/qt/qt_text.h"

namespace vcl {

bool TClipboard::HasFormat(UINT format) const {
    if (format != CF_TEXT) return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasText();
}

std::string TClipboard::AsText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return {};
    std::string text = qt::FromQt(data->text());
    const auto zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

void TClipboard::SetAsText(const std::string& text) {
    QGuiApplication::clipboard()->setText(qt::ToQt(text), QClipboard::Clipboard);
}

void TClipboard::Clear() {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace vcl
