/*
 * Checks that a form can be built from a constant table. The table names the form's fields and
 * handler methods by pointer to member; the constructor has BuildForm create what it lists and
 * fill the fields, then raises the create event. The test compares the result with the table and
 * drives the handlers, which write to a log.
 */
#include "tests/vcl/vcl_fixture.h"
#include "vcl/form_layout.h"

namespace vcl::test {
namespace {

// The control and menu fields start null and are filled by BuildForm. A click handler logs "?"
// when the sender is not the object it belongs to, so a handler bound to the wrong row shows up in
// the log.
class TLayoutForm : public TForm {
public:
    TGroupBox* Box = nullptr;
    TEdit* Entry = nullptr;
    TButton* Go = nullptr;
    TRadioButton* Choice = nullptr;
    TRadioButton* Inner = nullptr;  // checked too: another group
    TComboBox* List = nullptr;
    TStaticText* Label = nullptr;
    TPopupMenu* Menu = nullptr;
    TMenuItem* Quit = nullptr;
    TMenuItem* Line = nullptr;
    std::vector<std::string> log;

    explicit TLayoutForm(TComponent* owner);
    void FormShow(TObject*) { log.push_back("show"); }
    void GoClick(TObject* sender) { log.push_back(sender == Go ? "go" : "?"); }
    void QuitClick(TObject* sender) { log.push_back(sender == Quit ? "quit" : "?"); }
};

using F = TLayoutForm;

// A row gives the field to create, the box to place it in or null for the form itself, the design
// values, and a click handler or null. Rows need not stand in tab order: Go has 0 but comes fifth.
const TFormLayout<F> layout{
    {"frmLayout", "Layout", 200, 150, "MS PGothic", 12, biSystemMenu, TFormBorderStyle::bsSingle,
     TPosition::poDesigned},
    nullptr, &F::FormShow, nullptr,
    {
        {Create<&F::Box>, nullptr, {"Box", 8, 8, 180, 80, 1, "frame", "", 0, clWindowText}, nullptr},
        {Create<&F::Entry>, Within<&F::Box>, {"Entry", 8, 20, 100, 20, 0, "", "", 0, clWindowText}, nullptr},
        {Create<&F::Label>, Within<&F::Box>, {"Label", 8, 50, 100, 16, 1, "label", "", 0, clBlack}, nullptr},
        {Create<&F::Inner>, Within<&F::Box>, {"Inner", 120, 20, 50, 17, 2, "two", "", coChecked, clWindowText},
         nullptr},
        {Create<&F::Go>, nullptr, {"Go", 8, 100, 73, 25, 0, "Go(&G)", "goes", coDefault, clWindowText},
         &F::GoClick},
        {Create<&F::Choice>, nullptr, {"Choice", 90, 100, 60, 17, 2, "one", "", coChecked, clWindowText}, nullptr},
        {Create<&F::List>, nullptr, {"List", 90, 120, 60, 20, 3, "", "", coDropDownList, clWindowText}, nullptr},
    },
    Create<&F::Menu>, "Menu",
    {
        {Create<&F::Line>, "Line", "-", nullptr},
        {Create<&F::Quit>, "Quit", "Quit(&Q)", &F::QuitClick},
    },
};

TLayoutForm::TLayoutForm(TComponent* owner) : TForm(owner) {
    // The create event must come after the build, so that a handler for it would find the fields
    // filled.
    BuildForm(*this, layout);
    DoCreate();
}

TEST(FormLayout, BuildsEachFieldWithItsDesignAndBindsTheHandlersByMember) {
    TLayoutForm* form = new TLayoutForm(nullptr);
    FormHolder holder(form);
    EXPECT_EQ(form->Name(), "frmLayout");
    EXPECT_EQ(form->Caption(), "Layout");
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->Font().Name, "MS PGothic");

    ASSERT_NE(form->Entry, nullptr);
    EXPECT_EQ(form->Entry->Name(), "Entry");
    EXPECT_EQ(form->Entry->Parent(), form->Box);
    EXPECT_EQ(form->Box->Parent(), form);
    EXPECT_EQ(form->Entry->ShownBounds().Left, 8);
    EXPECT_EQ(form->Box->Caption(), "frame");
    // On the form Go has 0, the box 1, Choice 2 and List 3. The box gives way to Entry (0) and
    // Inner (2); Label (1) is a text and is skipped.
    EXPECT_EQ(form->TabChain(),
              (std::vector<TWinControl*>{form->Go, form->Entry, form->Inner, form->Choice, form->List}));
    EXPECT_EQ(form->Go->ShownToolTip(), "goes");
    EXPECT_TRUE(form->Go->Default());
    EXPECT_TRUE(form->Choice->Checked());
    EXPECT_TRUE(form->Inner->Checked());
    EXPECT_FALSE(testing::AcceptsTyping(form->List));
    EXPECT_TRUE(form->Entry->ParentFont());
    // Black is a colour of the label's own, so ParentFont is off, yet the font name still comes
    // from the form.
    EXPECT_FALSE(form->Label->ParentFont());
    EXPECT_EQ(form->Label->Font().Color, clBlack);
    EXPECT_EQ(form->Label->Font().Name, "MS PGothic");

    ASSERT_EQ(form->Menu->Count(), 2);
    EXPECT_EQ(form->Menu->Items(0), form->Line);
    EXPECT_TRUE(form->Line->IsLine());
    EXPECT_EQ(form->Quit->Name(), "Quit");

    form->Show();
    form->Go->Click();
    form->Quit->Click();
    EXPECT_EQ(form->log, (std::vector<std::string>{"show", "go", "quit"}));
}

}  // namespace
}  // namespace vcl::test
