#pragma once
// The main window: the site proposed from the clipboard, the data file and
// template lists, and the add, reset and exit buttons; also the owner of
// the notification-area icon and its popup menu.

#include <string>

#include "vcl/vcl.h"

namespace zarbel::shell {

using namespace vcl;

// The icon's callback message.
inline constexpr UINT WM_ICONNOTIFY = WM_USER + 1;

class TfrmCreatefromClipBoard : public TForm {
public:
    TGroupBox* GroupBox1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TStaticText* StaticText1 = nullptr;
    TStaticText* StaticText2 = nullptr;
    TStaticText* StaticText3 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* mnuExit1 = nullptr;
    TMenuItem* mnuQuelmar = nullptr;
    TMenuItem* N1 = nullptr;
    TButton* Button1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TStaticText* StaticText4 = nullptr;
    std::string WorkFolder;
    NOTIFYICONDATA IconData;

    explicit TfrmCreatefromClipBoard(TComponent* Owner);
    ~TfrmCreatefromClipBoard() override;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void mnuQuelmarClick(TObject* Sender);
    void mnuExit1Click(TObject* Sender);

    // Back to the notification area: the window and the taskbar entry go.
    void HideToIcon();

    void Dispatch(TMessage& Message) override;

protected:
    void WMSysCommand(TMessage& Message);
    void WMIconNotify(TMessage& Message);

private:
    void BuildFromLayout();
    void BindHandler(TComponent* component, const std::string& handler);
};

extern TfrmCreatefromClipBoard* frmCreatefromClipBoard;

}  // namespace zarbel::shell
