#pragma once
// The top-level widget of a form: turns the window manager's close and
// minimise into the form's messages, and the Enter key into a press of the
// default button.

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace vcl {
class TControl;
class TForm;
}

namespace vcl::qt {

class FormWidget;
// Once the form's system window exists: a minimise from the title bar that
// Qt draws itself (natively on Wayland) reaches the form as the user's.
void WatchOwnTitleBarMinimise(FormWidget& widget);

// Installed once with the application: every control's focus reaches its
// form's record, and a form kept still by a message box takes no input.
void WatchFocusAndInput();

class FormWidget : public QWidget {
public:
    explicit FormWidget(TControl* form);

    // Set while the program itself minimises the window, so that it is not
    // taken for the user's minimise command.
    bool minimisingByProgram = false;
    // The same for the program's own restore.
    bool restoringByProgram = false;
    // Cleared while a message box keeps the window still.
    bool takesInput = true;
    // On a Wayland desktop: the wait for the clipboard after a show.
    QPointer<QObject> clipboardWait;
    // Where the client area stood when the window was last hidden.
    std::optional<QPoint> hiddenAt;
    bool ownTitleBarWatched = false;

    // Taken for a form when its events come: it is still being built now.
    TForm* Form() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TControl* form_;
};

}  // namespace vcl::qt
