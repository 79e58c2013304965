/*
 * Reads, writes and clears the desktop's clipboard through Qt, leaving the X11 mouse selection
 * alone; text passes through the qt_text conversions on its way in and out.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "vcl/native/clipboard.h"
#include "vcl/qt/qt_text.h"

namespace vcl::native {

bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Qt may return no data object, which counts as no text.
    return data && data->hasText();
}

std::string ClipboardText() {
    return qt::FromQt(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

std::string ClipboardTextUtf8() {
    return qt::ToUtf8(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(qt::ToQt(text), QClipboard::Clipboard);
}

void ClearClipboard() {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

}  // namespace vcl::native
