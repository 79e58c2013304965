#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

struct EditForm {
    FormHolder form{NewForm()};
    TEdit* first = new TEdit(form.form);
    TEdit* second = new TEdit(form.form);
    EditForm() {
        first->SetParent(form.form);
        first->SetBounds(8, 8, 120, 20);
        second->SetParent(form.form);
        second->SetBounds(8, 40, 120, 20);
        second->SetTabOrder(1);
        first->SetText("first text");
        second->SetText("second text");
    }
};

TEST(Edit, SelectsAllWhenFocusedByTheKeyboard) {
    EditForm f;
    ASSERT_TRUE(ShowActive(f.form.form));
    f.first->SetFocus();
    testing::PressKey(f.first, VK_TAB);
    ASSERT_TRUE(f.second->Focused());
    EXPECT_EQ(f.second->SelText(), "second text");
    testing::PressKey(f.second, VK_TAB, testing::WithShift);
    ASSERT_TRUE(f.first->Focused());
    EXPECT_EQ(f.first->SelText(), "first text");
}

TEST(Edit, SelectsAllWhenFocusedByTheProgramEvenBeforeTheWindowIsUp) {
    EditForm f;
    f.second->SetFocus();  // the window is still hidden
    f.form->Show();
    ASSERT_TRUE(WaitFor([&] { return f.second->Focused(); }));
    EXPECT_EQ(f.second->SelStart(), 0);
    EXPECT_EQ(f.second->SelLength(), 11);
}

TEST(Edit, MouseClickPlacesTheCursorWithoutSelecting) {
    EditForm f;
    ASSERT_TRUE(ShowActive(f.form.form));
    f.first->SetFocus();
    testing::ClickControlAt(f.second, 5, 10);
    ASSERT_TRUE(f.second->Focused());
    EXPECT_EQ(f.second->SelLength(), 0);
}

TEST(Edit, TextIsCodePage932WithAQuestionMarkForWhatItCannotHold) {
    EditForm f;
    f.first->SetText("\x83T\x83\x43\x83g");  // サイト
    EXPECT_EQ(testing::NativeText(f.first), "サイト");
    testing::TypeNativeText(f.first, "a\u20ACb\U0001F600c");
    EXPECT_EQ(f.first->Text(), "a?b?c");
}

TEST(Edit, HasNoLengthLimitOfItsOwn) {
    EditForm f;
    const std::string longText(40000, 'x');
    f.first->SetText(longText);
    EXPECT_EQ(f.first->Text(), longText);
}

TEST(Edit, Utf8TextKeepsWhatCodePage932LacksAndTextReadsItAsQuestionMarks) {
    EditForm f;
    f.first->SetUtf8Text("Caf\xC3\xA9 \xE6\x97\xA5 \U0001F600");
    EXPECT_EQ(f.first->Utf8Text(), "Caf\xC3\xA9 \xE6\x97\xA5 \U0001F600");
    EXPECT_EQ(testing::NativeText(f.first), "Caf\xC3\xA9 \xE6\x97\xA5 \U0001F600");
    EXPECT_EQ(f.first->Text(), "Caf? \x93\xFA ?");
    testing::TypeNativeText(f.second, "\xC3\xA9");
    EXPECT_EQ(f.second->Utf8Text(), "\xC3\xA9");
}

}  // namespace
}  // namespace vcl::test
