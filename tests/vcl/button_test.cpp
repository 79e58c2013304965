/*
 * Tests how keys reach buttons and when a hint is shown. The tests share a form with an edit
 * field, a default button and a plain one, whose handlers log their presses in order.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

// The form is declared first because the controls after it are constructed with it. The handlers
// capture this, so an object must stay where it was built and not be copied.
struct ButtonForm {
    FormHolder form{NewForm()};
    TEdit* edit = new TEdit(form.form);
    TButton* add = new TButton(form.form);
    TButton* quit = new TButton(form.form);
    std::vector<std::string> pressed;
    ButtonForm() {
        edit->SetParent(form.form);
        edit->SetBounds(8, 8, 100, 20);
        add->SetParent(form.form);
        add->SetBounds(8, 40, 73, 25);
        add->SetTabOrder(1);
        add->SetCaption("\x92\xC7\x89\xC1(&O)");  // 追加(&O)
        add->SetDefault(true);
        add->OnClick = [this](TObject*) { pressed.push_back("add"); };
        quit->SetParent(form.form);
        quit->SetBounds(90, 40, 73, 25);
        quit->SetTabOrder(2);
        quit->SetCaption("\x8FI\x97\xB9(&X)");  // 終了(&X)
        quit->OnClick = [this](TObject*) { pressed.push_back("quit"); };
        ShowActive(form.form);
    }
};

// Enter in the edit field goes to the default button, giving "add"; with the focus on the other
// button it presses that one, giving "quit".
TEST(Button, EnterPressesTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
    ButtonForm f;
    f.edit->SetFocus();
    testing::PressKey(f.edit, VK_RETURN);
    f.quit->SetFocus();
    testing::PressKey(f.quit, VK_RETURN);
    EXPECT_EQ(f.pressed, (std::vector<std::string>{"add", "quit"}));
}

TEST(Button, EscapeClosesNothing) {
    ButtonForm f;
    f.edit->SetFocus();
    testing::PressKey(f.edit, VK_ESCAPE);
    EXPECT_TRUE(f.form->Showing());
    EXPECT_TRUE(f.pressed.empty());
}

TEST(Button, AccessKeyPressesTheButton) {
    ButtonForm f;
    f.edit->SetFocus();
    testing::PressKey(f.edit, 'X', testing::WithAlt);
    // The press may arrive only after further messages are handled, so the test waits for it.
    ASSERT_TRUE(WaitFor([&] { return !f.pressed.empty(); }));
    EXPECT_EQ(f.pressed, (std::vector<std::string>{"quit"}));
}

TEST(Button, HintShowsOnlyWhileShowHintIsOn) {
    ButtonForm f;
    f.add->SetHint("adds");
    EXPECT_EQ(testing::NativeToolTip(f.add), "");
    f.add->SetShowHint(true);
    EXPECT_EQ(testing::NativeToolTip(f.add), "adds");
    EXPECT_EQ(f.add->ShownToolTip(), "adds");
}

}  // namespace
}  // namespace vcl::test
