#include "vcl/window_services.h"

#include <QCursor>
#include <QWidget>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/qt/control_impl.h"

namespace vcl {

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    if (hWnd && hWnd == qt::ApplicationHandle()) {
        // The application's own window carries the taskbar entry. Here the
        // entry belongs to the shown main form, so hiding the form takes the
        // entry with it; the application window's state is kept for the
        // program to ask.
        const BOOL wasShown = qt::ApplicationWindowShown();
        qt::SetApplicationWindowShown(nCmdShow != SW_HIDE);
        return wasShown;
    }
    TWinControl* control = qt::WindowOfHandle(hWnd);
    if (!control) return FALSE;
    const BOOL wasShown = control->Showing();
    auto* form = dynamic_cast<TForm*>(control);
    switch (nCmdShow) {
        case SW_HIDE:
            if (form) form->Hide();
            else control->SetVisible(false);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            if (form) form->Minimize();
            break;
        default:
            if (form) form->Show();
            else control->SetVisible(true);
            break;
    }
    return wasShown;
}

BOOL IsWindowVisible(HWND hWnd) {
    if (hWnd && hWnd == qt::ApplicationHandle()) return qt::ApplicationWindowShown();
    TWinControl* control = qt::WindowOfHandle(hWnd);
    return control && control->Showing();
}

BOOL GetCursorPos(POINT* lpPoint) {
    if (!lpPoint) return FALSE;
    const QPoint position = QCursor::pos();
    lpPoint->x = position.x();
    lpPoint->y = position.y();
    return TRUE;
}

BOOL SetForegroundWindow(HWND hWnd) {
    TWinControl* control = hWnd == qt::ApplicationHandle() && Application ? Application->MainForm()
                                                                         : qt::WindowOfHandle(hWnd);
    if (!control) return FALSE;
    // A hidden window stays hidden; the menu that follows takes the input.
    if (QWidget* widget = control->Impl().Widget())
        if (widget->isVisible()) {
            widget->window()->raise();
            widget->window()->activateWindow();
        }
    return TRUE;
}

}  // namespace vcl
