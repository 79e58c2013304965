#include "shell/main_form.h"

#include <optional>
#include <vector>

#include "core/data_file_header.h"
#include "core/entry_writer.h"
#include "core/folder_catalogue.h"
#include "core/system/stop_request.h"
#include "core/unicode_text.h"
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
    ProposeFromClipboard();
    Edit1->SetFocus();
}

void TfrmCreatefromClipBoard::WMClipboardUpdate(TMessage&) {
    // The clipboard came after the show: what the user typed meanwhile stays.
    if (Edit1->Utf8Text() != ShownSiteName || Edit2->Utf8Text() != ShownUrl) return;
    ProposeFromClipboard();
    if (Edit1->Focused()) Edit1->SelectAll();
}

void TfrmCreatefromClipBoard::ProposeFromClipboard() {
    // Read as other programs put it, so that a character without a code
    // page 932 form reaches the field as itself, never as "?".
    std::optional<std::string> text;
    if (Clipboard()->HasFormat(CF_TEXT)) text = Clipboard()->AsUtf8Text();
    std::optional<std::string_view> view;
    if (text) view = *text;
    if (auto proposal = ProposeSiteUtf8(view)) {
        text.reset();
        // The fields hold one line: they show a line break as a blank, and
        // what they show is what is written.
        Edit2->SetUtf8Text(LineBreaksAsBlanks(std::move(proposal->Url)));
        Edit1->SetUtf8Text(LineBreaksAsBlanks(std::move(proposal->SiteName)));
    }
    ShownSiteName = Edit1->Utf8Text();
    ShownUrl = Edit2->Utf8Text();
}

void TfrmCreatefromClipBoard::Button1Click(TObject*) {
    const ResetResult result = ResetOwnDataFile(WorkFolder);
    // Cut short by a request to end: the program ends next, without a word.
    if (result != ResetResult::Reset && system::StopRequested()) return;
    switch (result) {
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
    // Nothing is written for a character the data file cannot hold.
    std::vector<TEdit*> fields{Edit1, Edit2};
    if (RadioButton2->Checked()) fields.insert(fields.end(), {Edit3, Edit4});
    for (TEdit* field : fields)
        if (const auto missing = FirstCharWithoutCp932Form(field->Utf8Text())) {
            Application->MessageBoxUtf8(NoCp932FormMessageUtf8(*missing), nullptr, MB_OK);
            return;
        }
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
    // Cut short by a request to end: the program ends next, without a word.
    else if (!system::StopRequested())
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
