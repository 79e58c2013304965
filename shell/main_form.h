#pragma once
// The main window: the site proposed from the clipboard, the data file and
// template lists, and the add, reset and exit buttons; also the owner of
// the notification-area icon and its popup menu.

#include <string>

#include "vcl/vcl.h"

namespace zarbel::shell {

// The icon's callback message.
inline constexpr vcl::UINT WM_ICONNOTIFY = WM_USER + 1;

class TfrmCreatefromClipBoard : public vcl::TForm {
public:
    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TButton* Button2 = nullptr;
    vcl::TButton* Button3 = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TEdit* Edit2 = nullptr;
    vcl::TStaticText* StaticText1 = nullptr;
    vcl::TStaticText* StaticText2 = nullptr;
    vcl::TStaticText* StaticText3 = nullptr;
    vcl::TComboBox* ComboBox1 = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    vcl::TMenuItem* mnuExit1 = nullptr;
    vcl::TMenuItem* mnuQuelmar = nullptr;
    vcl::TMenuItem* N1 = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TGroupBox* GroupBox2 = nullptr;
    vcl::TComboBox* ComboBox2 = nullptr;
    vcl::TRadioButton* RadioButton1 = nullptr;
    vcl::TRadioButton* RadioButton2 = nullptr;
    vcl::TEdit* Edit3 = nullptr;
    vcl::TEdit* Edit4 = nullptr;
    vcl::TStaticText* StaticText4 = nullptr;
    std::string WorkFolder;
    vcl::NOTIFYICONDATA IconData{};
    // What the show left in Edit1 and Edit2, to tell the user's typing.
    std::string ShownSiteName;
    std::string ShownUrl;

    explicit TfrmCreatefromClipBoard(vcl::TComponent* Owner);
    ~TfrmCreatefromClipBoard() override;

    void FormCreate(vcl::TObject* Sender);
    void FormShow(vcl::TObject* Sender);
    void FormDestroy(vcl::TObject* Sender);
    void Button1Click(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);
    void Button3Click(vcl::TObject* Sender);
    void mnuQuelmarClick(vcl::TObject* Sender);
    void mnuExit1Click(vcl::TObject* Sender);

    // Back to the notification area: the window and the taskbar entry go.
    void HideToIcon();

    void Dispatch(vcl::TMessage& Message) override;

protected:
    void WMSysCommand(vcl::TMessage& Message);
    void WMIconNotify(vcl::TMessage& Message);
    void WMClipboardUpdate(vcl::TMessage& Message);

private:
    void ProposeFromClipboard();
};

extern TfrmCreatefromClipBoard* frmCreatefromClipBoard;

}  // namespace zarbel::shell
