#include "shell/main_form.h"

#include <optional>
#include <stdexcept>

#include "core/data_file_header.h"
#include "core/entry_writer.h"
#include "core/folder_catalogue.h"
#include "core/site_proposal.h"
#include "shell/exit_program.h"
#include "shell/layout_dump.h"
#include "shell/main_form_layout.h"

namespace zarbel::shell {

TfrmCreatefromClipBoard* frmCreatefromClipBoard = nullptr;

namespace {

// 情報
constexpr const char* InformationTitle = "\x8F\xEE\x95\xF1";

template <class T>
T* Component(TComponent* owner, const char* name) {
    auto* component = dynamic_cast<T*>(owner->FindComponent(name));
    if (!component) throw std::logic_error(std::string("layout lacks ") + name);
    return component;
}

std::string SelectedItem(const TComboBox* list) {
    const int index = list->ItemIndex();
    return index < 0 ? std::string() : list->Items()->Strings(index);
}

}  // namespace

TfrmCreatefromClipBoard::TfrmCreatefromClipBoard(TComponent* Owner) : TForm(Owner) {
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
    BuildFromLayout();
    DoCreate();

    const FolderCatalogue catalogue = BuildFolderCatalogue();
    WorkFolder = catalogue.WorkFolder;
    ComboBox1->Items()->Assign(catalogue.DataFileNames);
    ComboBox1->SetItemIndex(catalogue.DataFileChoice);
    ComboBox2->Items()->Assign(catalogue.TemplateNames);
    ComboBox2->SetItemIndex(catalogue.TemplateChoice);
}

TfrmCreatefromClipBoard::~TfrmCreatefromClipBoard() = default;

void TfrmCreatefromClipBoard::BuildFromLayout() {
    const FormLayout& layout = MainFormLayout();
    SetName("frmCreatefromClipBoard");
    SetCaption(layout.caption);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetClientSize(layout.clientWidth, layout.clientHeight);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    TFont font;
    font.Name = layout.fontName;
    font.Height = -layout.fontHeight;
    SetFont(font);

    for (const ControlLayout& entry : layout.controls) {
        TWinControl* control = nullptr;
        switch (entry.kind) {
            case ControlKind::StaticText: control = new TStaticText(this); break;
            case ControlKind::ComboBox: {
                auto* list = new TComboBox(this);
                if (entry.options & DropDownList) list->SetStyle(TComboBoxStyle::csDropDownList);
                control = list;
                break;
            }
            case ControlKind::Button: {
                auto* button = new TButton(this);
                button->SetDefault(entry.options & DefaultButton);
                control = button;
                break;
            }
            case ControlKind::GroupBox: control = new TGroupBox(this); break;
            case ControlKind::Edit: control = new TEdit(this); break;
            case ControlKind::RadioButton: control = new TRadioButton(this); break;
        }
        control->SetName(entry.name);
        control->SetBounds(entry.left, entry.top, entry.width, entry.height);
        TWinControl* parent = *entry.parent ? Component<TWinControl>(this, entry.parent) : this;
        control->SetParent(parent);
        control->SetTabOrder(entry.tabOrder);
        control->SetCaption(entry.text);
        if (*entry.hint) {
            control->SetHint(entry.hint);
            control->SetShowHint(true);
        }
        if (entry.options & OwnBlackFont) {
            TFont black = Font();
            black.Color = clBlack;
            control->SetFont(black);
        }
        if (auto* radio = dynamic_cast<TRadioButton*>(control)) radio->SetChecked(entry.options & CheckedAtStart);
        BindHandler(control, entry.onClick);
    }

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName(layout.popupMenuName);
    for (const MenuItemLayout& entry : layout.menuItems) {
        auto* item = new TMenuItem(this);
        item->SetName(entry.name);
        item->SetCaption(entry.caption);
        PopupMenu1->Add(item);
        BindHandler(item, entry.onClick);
    }

    GroupBox1 = Component<TGroupBox>(this, "GroupBox1");
    Button2 = Component<TButton>(this, "Button2");
    Button3 = Component<TButton>(this, "Button3");
    Edit1 = Component<TEdit>(this, "Edit1");
    Edit2 = Component<TEdit>(this, "Edit2");
    StaticText1 = Component<TStaticText>(this, "StaticText1");
    StaticText2 = Component<TStaticText>(this, "StaticText2");
    StaticText3 = Component<TStaticText>(this, "StaticText3");
    ComboBox1 = Component<TComboBox>(this, "ComboBox1");
    mnuExit1 = Component<TMenuItem>(this, "mnuExit1");
    mnuQuelmar = Component<TMenuItem>(this, "mnuQuelmar");
    N1 = Component<TMenuItem>(this, "N1");
    Button1 = Component<TButton>(this, "Button1");
    GroupBox2 = Component<TGroupBox>(this, "GroupBox2");
    ComboBox2 = Component<TComboBox>(this, "ComboBox2");
    RadioButton1 = Component<TRadioButton>(this, "RadioButton1");
    RadioButton2 = Component<TRadioButton>(this, "RadioButton2");
    Edit3 = Component<TEdit>(this, "Edit3");
    Edit4 = Component<TEdit>(this, "Edit4");
    StaticText4 = Component<TStaticText>(this, "StaticText4");
}

void TfrmCreatefromClipBoard::BindHandler(TComponent* component, const std::string& handler) {
    if (handler.empty()) return;
    using Handler = void (TfrmCreatefromClipBoard::*)(TObject*);
    static const std::pair<const char*, Handler> handlers[] = {
        {"Button1Click", &TfrmCreatefromClipBoard::Button1Click},
        {"Button2Click", &TfrmCreatefromClipBoard::Button2Click},
        {"Button3Click", &TfrmCreatefromClipBoard::Button3Click},
        {"mnuQuelmarClick", &TfrmCreatefromClipBoard::mnuQuelmarClick},
        {"mnuExit1Click", &TfrmCreatefromClipBoard::mnuExit1Click},
    };
    for (const auto& [name, member] : handlers) {
        if (handler != name) continue;
        TNotifyEvent event = [this, member = member](TObject* sender) { (this->*member)(sender); };
        if (auto* button = dynamic_cast<TButton*>(component)) button->OnClick = event;
        if (auto* item = dynamic_cast<TMenuItem*>(component)) item->OnClick = event;
        return;
    }
    throw std::logic_error("no handler " + handler);
}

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
    ScheduleLayoutDump(this);
}

void TfrmCreatefromClipBoard::Button1Click(TObject*) {
    if (ResetDataFile(WorkFolder))
        Application->MessageBox(std::string(ResetDoneMessage).c_str(), InformationTitle, MB_OK);
    else
        Application->MessageBox(std::string(ResetFailedMessage).c_str(), nullptr, MB_OK);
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
