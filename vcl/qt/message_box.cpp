#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "vcl/message_box.h"
#include "vcl/native/message_box.h"
#include "vcl/qt/qt_text.h"

namespace vcl::native {

namespace {
int ShowBox(const QString& text, const QString& caption, UINT flags) {
    // The box blocks the window it came from, as the system's box disables
    // its owner; the tray icon stays live, so that its menu still opens.
    QWidget* over = QApplication::activeWindow();
    QMessageBox box(over);
    box.setWindowModality(over ? Qt::WindowModal : Qt::ApplicationModal);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (flags & 0xF0) {
        case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    choices.reserve(3);  // also spares GCC 12 a false -Wnonnull on the assignments below
    switch (flags & 0x0F) {
        case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_YESNOCANCEL:
            choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& choice : choices) buttons |= choice.button;
    box.setStandardButtons(buttons);
    box.setDefaultButton(choices.front().button);
    // Closing the box by its title bar counts as its cancel, else its only
    // button.
    box.setEscapeButton(choices.back().button);
    const int pressed = box.exec();
    for (const auto& choice : choices)
        if (pressed == choice.button) return choice.answer;
    return choices.back().answer;
}
}  // namespace

int ShowMessageBox(HWND, const std::string& text, const char* caption, UINT flags) {
    return ShowBox(qt::ToQt(text), qt::ToQt(caption ? caption : DefaultMessageBoxCaption), flags);
}

int ShowMessageBoxUtf8(HWND, const std::string& utf8Text, const char* caption, UINT flags) {
    return ShowBox(QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())),
                   qt::ToQt(caption ? caption : DefaultMessageBoxCaption), flags);
}

}  // namespace vcl::native
