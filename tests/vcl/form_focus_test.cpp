#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

// A window with two fields and a button that counts its presses.
struct FieldsForm {
    FormHolder form{NewForm()};
    TEdit* first = new TEdit(form.form);
    TEdit* second = new TEdit(form.form);
    TButton* button = new TButton(form.form);
    int presses = 0;
    FieldsForm() {
        first->SetParent(form.form);
        first->SetBounds(8, 8, 120, 20);
        second->SetParent(form.form);
        second->SetBounds(8, 40, 120, 20);
        second->SetTabOrder(1);
        button->SetParent(form.form);
        button->SetBounds(8, 80, 73, 25);
        button->SetTabOrder(2);
        button->SetCaption("&Reset");
        button->OnClick = [this](TObject*) { ++presses; };
    }
};

// Activated again, as after the user went to another window and came back,
// the form gives the focus to the control that had it, never keeps it on its
// own window (where a plain letter would press a button by its access key).
TEST(FormFocus, TheControlThatHadTheFocusHasItAgainWhenTheFormIsActivated) {
    FieldsForm a;
    FieldsForm b;
    ASSERT_TRUE(ShowActive(a.form.form));
    a.second->SetFocus();
    ASSERT_TRUE(a.second->Focused());
    ASSERT_TRUE(ShowActive(b.form.form));
    EXPECT_FALSE(a.second->Focused());
    EXPECT_EQ(a.form->ActiveControl(), a.second);
    ASSERT_TRUE(testing::ActivateForm(a.form.form));
    EXPECT_TRUE(WaitFor([&] { return a.second->Focused(); }));

    // A control that went is not given the focus: the first one Tab visits is.
    ASSERT_TRUE(ShowActive(b.form.form));
    a.second->Free();
    EXPECT_EQ(a.form->ActiveControl(), nullptr);
    ASSERT_TRUE(testing::ActivateForm(a.form.form));
    EXPECT_TRUE(WaitFor([&] { return a.first->Focused(); }));
}

TEST(FormFocus, AFormShownWithoutAChoiceFocusesTheFirstControlTabVisits) {
    FieldsForm f;
    f.first->SetEnabled(false);
    ASSERT_TRUE(ShowActive(f.form.form));
    EXPECT_TRUE(WaitFor([&] { return f.second->Focused(); }));
}

// While a box is open, no window of the program takes the user's keys or
// clicks; when it closes, the window that was active is again, with the
// focus where it was. A box opened under another box leaves the windows
// still until the outer one closes.
TEST(FormFocus, WhileABoxIsOpenNoWindowTakesInputAndTheFocusComesBackAfter) {
    FieldsForm other;
    FieldsForm active;
    FieldsForm disabled;
    disabled.form->SetEnabled(false);
    ASSERT_TRUE(ShowActive(other.form.form));
    disabled.form->Show();
    ASSERT_TRUE(ShowActive(active.form.form));
    active.second->SetFocus();

    bool anyTookInputInside = false, stillUnderOuter = true;
    int depth = 0;
    FormHolder* boxStandIn = nullptr;
    testing::SetMessageBoxHook([&](const testing::MessageBoxCall&) {
        ++depth;
        for (FieldsForm* f : {&other, &active, &disabled}) {
            anyTookInputInside = anyTookInputInside || f->form->TakesInput();
            testing::ClickControl(f->button);
            testing::PressKey(f->second, 'R', testing::WithAlt);
            testing::PressKey(f->button, VK_RETURN);
        }
        if (depth == 1) {
            // The box takes the activation and the focus, as a real one does.
            boxStandIn = new FormHolder(NewForm());
            ShowActive(boxStandIn->form);
            Application->MessageBox("inner");
            stillUnderOuter = !active.form->TakesInput() && !other.form->TakesInput();
            boxStandIn->form->Hide();
        }
        --depth;
        return IDOK;
    });
    EXPECT_EQ(Application->MessageBox("outer"), IDOK);
    testing::SetMessageBoxHook({});
    delete boxStandIn;
    ProcessEvents();

    EXPECT_FALSE(anyTookInputInside);
    EXPECT_TRUE(stillUnderOuter);
    EXPECT_EQ(other.presses + active.presses + disabled.presses, 0);
    EXPECT_TRUE(active.form->TakesInput());
    EXPECT_TRUE(other.form->TakesInput());
    EXPECT_TRUE(WaitFor([&] { return active.second->Focused(); }));
    // The windows take input again; the one the program disabled stays so.
    testing::ClickControl(active.button);
    testing::ClickControl(other.button);
    testing::ClickControl(disabled.button);
    EXPECT_TRUE(WaitFor([&] { return active.presses == 1 && other.presses == 1; }));
    EXPECT_EQ(disabled.presses, 0);
    EXPECT_FALSE(disabled.form->Enabled());
}

}  // namespace
}  // namespace vcl::test
