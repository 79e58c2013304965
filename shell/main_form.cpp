#include "shell/main_form.h"

#include <optional>

#include "core/data_file_header.h"
#include "core/entry_writer.h"
#include "core/folder_catalogue.h"
#include "core/site_proposal.h"
#include "shell/exit_program.h"
#include "shell/main_form_layout.h"

namespace zarbel::shell {

using namespace vcl;

TfrmCreatefromClipBoard* frmCreatefromClipBoard = nullptr;

namespace {

// 情報
constexpr const char* InformationTitle = "\x8F\xEE\x95\xF1";

std::string SelectedItem(const TComboBox* list) {
    const int index = list->ItemIndex();
    return index < 0 ? std::string() : list->Items()->Strings(index);
}

}  // namespace

TfrmCreatefromClipBoard::TfrmCreatefromClipBoard(TComponent* Owner) : TForm(Owner) {
    BuildForm(*this, MainFormLayout());
    DoCreate();

    const FolderCatalogue catalogue = BuildFolderCatalogue();
    WorkFolder = catalogue.WorkFolder;
    ComboBox1->Items()->Assign(catalogue.DataFileNames);
    ComboBox1->SetItemIndex(catalogue.DataFileChoice);
    ComboBox2->Items()->Assign(catalogue.TemplateNames);
    ComboBox2->SetItemIndex(catalogue.TemplateChoice);
}

TfrmCreatefromClipBoard::~TfrmCreatefromClipBoard() = default;

void TfrmCreatefromClipBoard::FormShow(TObject*) {
    std::optional<std::string> text;
    if (Clipboard()->HasFormat(CF_TEXT)) text = Clipboard()->AsText();
    std::optional<std::string_view> view;
    if (text) view = *text;
    if (const auto proposal = ProposeSite(view)) {
        Edit2->SetText(proposal->Url);
        Edit1->SetText(proposal->SiteName);
    }
    Edit1->SetFocus();
}

void TfrmCreatefromClipBoard::Button1Click(TObject*) {
    switch (ResetOwnDataFile(WorkFolder)) {
        case ResetResult::Reset:
            Application->MessageBox(std::string(ResetDoneMessage).c_str(), InformationTitle, MB_OK);
            break;
        case ResetResult::Busy:
            Application->MessageBox(std::string(ResetBusyMessage).c_str(), nullptr, MB_OK);
            break;
        case ResetResult::NotWritten:
            Application->MessageBox(std::string(ResetFailedMessage).c_str(), nullptr, MB_OK);
            break;
    }
}

void TfrmCreatefromClipBoard::Button2Click(TObject*) {
    SiteEntryRequest request;
    request.SiteName = Edit1->Text();
    request.Url = Edit2->Text();
    request.Mode = RadioButton2->Checked() ? RangeMode : TemplateMode;
    request.TemplateName = SelectedItem(ComboBox2);
    request.DataFileName = SelectedItem(ComboBox1);
    request.StartMarker = Edit3->Text();
    request.EndMarker = Edit4->Text();
    const EntryResult result = AddSiteEntry(WorkFolder, request);
    if (result == EntryResult::Added)
        HideToIcon();
    else
        Application->MessageBox(std::string(EntryResultMessage(result)).c_str(), nullptr, MB_OK);
}

void TfrmCreatefromClipBoard::Button3Click(TObject*) {
    ExitProgram();
}

void TfrmCreatefromClipBoard::HideToIcon() {
    // With no notification area to come back from, the window only goes
    // down to the taskbar.
    if (!NotifyAreaAvailable()) {
        Application->Minimize();
        return;
    }
    Hide();
    ShowWindow(Application->Handle(), SW_HIDE);
}

}  // namespace zarbel::shell
