/*
 * Checks a form's life from creation to destruction: what happens at showing and hiding, where the
 * window stands, how title bar actions arrive and when its events run. Showing raises OnShow while
 * the window is still invisible, system commands pass through Dispatch, where a derived class can
 * keep them, and exceptions from event handlers end in a message box. RecordingForm and EventForm
 * are small forms that log these paths.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

TEST(Form, OnShowRunsOnlyFromHiddenToShownWhileStillInvisible) {
    FormHolder form(NewForm());
    std::vector<bool> visibleDuringShow;
    // Notes whether the form was visible inside the handler. Three calls of Show leave two
    // entries, since the second finds the form already shown.
    form->OnShow = [&](TObject*) { visibleDuringShow.push_back(form->Showing()); };
    form->Show();
    form->Show();  // already shown: only brought to the front
    EXPECT_TRUE(form->Showing());
    form->Hide();
    EXPECT_FALSE(form->Showing());
    form->Show();
    EXPECT_EQ(visibleDuringShow, (std::vector<bool>{false, false}));
}

// The controls of a hidden form get their widgets at its first showing:
// nothing set before may be lost on the way, nor asked for in vain.
TEST(Form, WhatIsSetWhileHiddenArrivesWhenFirstShown) {
    FormHolder form(NewForm());
    auto* box = new TGroupBox(form.form);
    box->SetParent(form.form);
    box->SetBounds(0, 0, 200, 80);
    auto* one = new TRadioButton(form.form);
    auto* two = new TRadioButton(form.form);
    one->SetParent(box);
    two->SetParent(box);
    auto* list = new TComboBox(form.form);
    list->SetParent(form.form);
    list->SetBounds(8, 90, 100, 20);
    list->SetStyle(TComboBoxStyle::csDropDownList);
    list->Items()->Assign({"a.dat", "b.dat"});
    list->SetItemIndex(1);
    auto* field = new TEdit(form.form);
    field->SetParent(form.form);
    field->SetBounds(8, 120, 100, 20);
    field->SetTabOrder(1);
    field->SetText("typed");
    field->SetEnabled(false);
    one->SetChecked(true);
    two->SetChecked(true);  // unchecks the other, as Qt would
    EXPECT_FALSE(one->Checked());
    // A radio group is a single stop, its checked button, so two stands here for both. The
    // disabled field keeps its place in the chain although it cannot take the focus.
    EXPECT_EQ(form->TabChain(), (std::vector<TWinControl*>{two, list, field}));
    EXPECT_EQ(list->Items()->Count(), 2);
    EXPECT_EQ(list->ItemIndex(), 1);

    ASSERT_TRUE(ShowActive(form.form));
    EXPECT_TRUE(field->Showing());
    EXPECT_EQ(field->Text(), "typed");
    EXPECT_FALSE(field->CanFocus());
    EXPECT_EQ(list->Text(), "b.dat");
    EXPECT_FALSE(testing::AcceptsTyping(list));
    EXPECT_TRUE(two->Checked());
    one->SetChecked(true);
    EXPECT_FALSE(two->Checked());
    EXPECT_EQ(form->TabChain(), (std::vector<TWinControl*>{one, list, field}));
    one->SetFocus();
    testing::PressKey(one, VK_TAB);
    EXPECT_TRUE(list->Focused());
}

TEST(Form, AFailingOnShowIsShownAndTheWindowAppearsAllTheSame) {
    // Must exist before Show, to record the box the failing handler leads to. The shown text gains
    // the full stop the message lacks.
    MessageBoxRecorder boxes;
    FormHolder form(NewForm());
    form->OnShow = [](TObject*) { throw Exception("no clipboard"); };
    form->Show();
    EXPECT_TRUE(form->Showing());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].Text, "no clipboard.");
}

TEST(Form, ScreenCentreAtTheFirstShowingOnlyThenWhereItWasLeft) {
    FormHolder form(NewForm());
    form->SetPosition(TPosition::poScreenCenter);
    form->Show();
    const TRect screen = testing::ScreenBounds();
    const TRect frame = testing::WindowFrame(form.form);
    // The whole frame is centred, not the client area: a frame 300 wide on a screen 800 wide
    // starts at 250.
    EXPECT_EQ(frame.Left, (screen.Width() - frame.Width()) / 2);
    EXPECT_EQ(frame.Top, (screen.Height() - frame.Height()) / 2);
    // The second showing must not centre again: the place the drag left, 5 and 7, has to survive
    // hiding.
    testing::DragWindowTo(form.form, 5, 7);
    form->Hide();
    form->Show();
    EXPECT_EQ(testing::WindowFrame(form.form).Left, 5);
    EXPECT_EQ(testing::WindowFrame(form.form).Top, 7);
    EXPECT_EQ(form->WindowOrigin().x, 5);
}

TEST(Form, ClientAreaIsTheLayoutSizeAtNinetySixDpi) {
    FormHolder form(NewForm());
    form->SetClientSize(282, 360);
    // The border style comes after the size and must not cut into it: 282 by 360 is the client
    // area, borders not counted.
    form->SetBorderStyle(TFormBorderStyle::bsSingle);
    form->Show();
    EXPECT_EQ(form->ShownBounds().Width(), 282);
    EXPECT_EQ(form->ShownBounds().Height(), 360);
    EXPECT_FALSE(testing::UserCanResize(form.form));
}

// Records what reaches the message map.
class RecordingForm : public TForm {
public:
    using TForm::TForm;
    std::vector<TMessage> seen;
    bool passOn = true;
    void Dispatch(TMessage& message) override {
        // Copied before it is passed on, as the inherited handling gets the message by reference
        // and may change it.
        seen.push_back(message);
        if (passOn) TForm::Dispatch(message);
    }
};

TEST(Form, TitleBarCloseAndMinimiseArriveAsSystemCommands) {
    auto* form = new RecordingForm(nullptr);
    FormHolder holder(form);
    // Nothing goes on to TForm, so neither command is carried out and the form stays shown.
    form->passOn = false;
    form->Show();
    testing::ActOnWindow(form, testing::WindowAction::Close);
    testing::ActOnWindow(form, testing::WindowAction::Minimize);
    ASSERT_TRUE(WaitFor([&] { return form->seen.size() >= 2; }));
    EXPECT_EQ(form->seen[0].Msg, WM_SYSCOMMAND);
    EXPECT_EQ(form->seen[0].WParam, SC_CLOSE);
    EXPECT_EQ(form->seen[1].Msg, WM_SYSCOMMAND);
    EXPECT_EQ(form->seen[1].WParam, SC_MINIMIZE);
    EXPECT_TRUE(form->Showing());  // nothing closed it: the message map kept both
}

TEST(Form, InheritedHandlingMinimisesAndClosesAFormThatIsNotMain) {
    FormHolder form(NewForm());
    form->Show();
    form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(form->Minimized());
    form->Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(form->Minimized());
    // A precondition: the closing below is tested for a form that is not the main one, where it
    // means hiding.
    ASSERT_NE(Application->MainForm(), form.form);
    form->Perform(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(form->Showing());
}

TEST(Form, HiddenWhileMinimisedComesBackNormal) {
    FormHolder form(NewForm());
    form->Show();
    form->Minimize();
    form->Hide();
    form->Show();
    EXPECT_FALSE(form->Minimized());
}

class EventForm : public TForm {
public:
    explicit EventForm(std::vector<std::string>& log) : TForm(nullptr), log_(log) {
        // Handlers are set before DoCreate, which runs OnCreate at once. The exception must not
        // leave DoCreate, or "constructed" would not be logged.
        OnCreate = [this](TObject*) {
            log_.push_back("create");
            throw Exception("create fails");
        };
        OnDestroy = [this](TObject*) { log_.push_back(stillWhole_ ? "destroy, whole" : "destroy, partial"); };
        DoCreate();
        log_.push_back("constructed");
    }
    // This body runs before TForm's destructor. A destroy event raised from the base class would
    // find stillWhole_ false and log "partial"; the test expects it earlier, while the object is
    // whole.
    ~EventForm() override { stillWhole_ = false; }

private:
    std::vector<std::string>& log_;
    bool stillWhole_ = true;
};

TEST(Form, CreateAndDestroyEventsRunWithTheWholeObjectAndAFailureIsShown) {
    MessageBoxRecorder boxes;
    std::vector<std::string> log;
    (new EventForm(log))->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"create", "constructed", "destroy, whole"}));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].Text, "create fails.");
}

}  // namespace
}  // namespace vcl::test
