#include <QLineEdit>
#include <QTest>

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
    QTest::keyClick(WidgetOf(f.first), Qt::Key_Tab);
    ASSERT_TRUE(f.second->Focused());
    EXPECT_EQ(f.second->SelText(), "second text");
    QTest::keyClick(WidgetOf(f.second), Qt::Key_Backtab);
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
    QTest::mouseClick(WidgetOf(f.second), Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE(f.second->Focused());
    EXPECT_EQ(f.second->SelLength(), 0);
}

TEST(Edit, TextIsCodePage932WithAQuestionMarkForWhatItCannotHold) {
    EditForm f;
    f.first->SetText("\x83T\x83\x43\x83g");  // サイト
    EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(f.first))->text(), QStringLiteral("サイト"));
    static_cast<QLineEdit*>(WidgetOf(f.first))->setText(QStringLiteral("a\u20ACb\U0001F600c"));
    EXPECT_EQ(f.first->Text(), "a?b?c");
}

TEST(Edit, HasNoLengthLimitOfItsOwn) {
    EditForm f;
    const std::string longText(40000, 'x');
    f.first->SetText(longText);
    EXPECT_EQ(f.first->Text(), longText);
}

}  // namespace
}  // namespace vcl::test
