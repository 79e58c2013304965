// The main window's side of the notification-area icon: the icon's record,
// the message map and the popup menu's commands.

#include <algorithm>
#include <cstring>

#include "shell/companion_launch.h"
#include "shell/exit_program.h"
#include "shell/main_form.h"

namespace zarbel::shell {

using namespace vcl;

void TfrmCreatefromClipBoard::FormCreate(TObject*) {
    IconData.cbSize = NOTIFYICONDATAA_V1_SIZE;
    IconData.hWnd = Handle();
    IconData.uID = 1;
    IconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    IconData.uCallbackMessage = WM_ICONNOTIFY;
    IconData.hIcon = Application->Icon();
    const std::string& title = Application->Title();
    // The first version's tip: 64 bytes with its zero byte, also where the
    // system's record has room for more.
    const std::size_t length = std::min<std::size_t>(title.size(), 64 - 1);
    std::memcpy(IconData.szTip, title.data(), length);
    IconData.szTip[length] = '\0';
    Shell_NotifyIconA(NIM_ADD, &IconData);
    // Hosts that open only a menu attached to the icon get PopupMenu1 so.
    AttachNotifyIconMenu(IconData.hWnd, IconData.uID, PopupMenu1);
}

void TfrmCreatefromClipBoard::FormDestroy(TObject*) {
    Shell_NotifyIconA(NIM_DELETE, &IconData);
}

void TfrmCreatefromClipBoard::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_SYSCOMMAND: WMSysCommand(Message); break;
        case WM_ICONNOTIFY: WMIconNotify(Message); break;
        case WM_CLIPBOARDUPDATE: WMClipboardUpdate(Message); break;
        default: TForm::Dispatch(Message); break;
    }
}

void TfrmCreatefromClipBoard::WMSysCommand(TMessage& Message) {
    if (Message.WParam == SC_MINIMIZE) {
        HideToIcon();
    } else if (Message.WParam == SC_RESTORE && !NotifyAreaAvailable()) {
        // Without an icon to click, the window waits minimised: brought back,
        // it proposes from the clipboard as the icon's show would.
        TForm::Dispatch(Message);
        FormShow(this);
    } else {
        TForm::Dispatch(Message);
    }
}

void TfrmCreatefromClipBoard::WMIconNotify(TMessage& Message) {
    switch (Message.LParam) {
        case WM_LBUTTONDOWN:
            ShowWindow(Application->Handle(), SW_SHOW);
            Show();
            break;
        case WM_RBUTTONDOWN: {
            POINT cursor;
            GetCursorPos(&cursor);
            SetForegroundWindow(Application->Handle());
            Application->ProcessMessages();
            PopupMenu1->Popup(cursor.x, cursor.y);
            break;
        }
        default: break;
    }
}

void TfrmCreatefromClipBoard::mnuQuelmarClick(TObject*) {
    StartCompanionProgram();
    ExitProgram();
}

void TfrmCreatefromClipBoard::mnuExit1Click(TObject*) {
    ExitProgram();
}

}  // namespace zarbel::shell
