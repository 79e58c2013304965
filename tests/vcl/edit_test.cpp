/*
 * Checks an edit field from three sides: the program's text in code page 932 or UTF-8, the user's
 * keys, mouse and clipboard, and the native widget's own text. EditForm supplies two fields one
 * Tab apart. Several cases cross the length at which the backend changes how it holds the text,
 * and check that focus, selection, undo and tab order survive it. Tests that press keys show and
 * activate the form first, so that the focus is real.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

// The form is declared first because members are initialised in order of declaration and both
// edits are constructed with it. The second field is put at tab order 1, behind the first.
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

// The request made while hidden must be remembered until the window is up. The selection then
// covers the whole of "second text", 11 characters from 0.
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
    // The euro sign and the emoji are missing from code page 932. Each becomes one question mark,
    // though the emoji takes two UTF-16 units: five characters in, five bytes out.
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
    // The loss is in this reading alone: é and the emoji turn into "?", while 日 becomes the bytes
    // 93 FA.
    EXPECT_EQ(f.first->Text(), "Caf? \x93\xFA ?");
    testing::TypeNativeText(f.second, "\xC3\xA9");
    EXPECT_EQ(f.second->Utf8Text(), "\xC3\xA9");
}

// Past a few thousand characters the backend holds the text in a field of
// its own; the user and the program see no difference. Japanese, code page
// 932's wave dash (U+FF5E) and a character outside the basic plane, 6,200
// UTF-16 units. Long texts are compared with == so that a failure does not
// print them.
std::string Repeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}
// One repeat is 31 UTF-16 units, the emoji counting two, and 200 repeats make 6,200.
const std::string LongUtf8 = Repeated("サイトname\uFF5E日本 \U0001F600 http://a.example/", 200);
// What Text must give for LongUtf8: the same 200 repeats in code page 932, with "?" for the emoji.
// The two must be changed together.
const std::string LongCp932 =
    Repeated("\x83T\x83\x43\x83g" "name\x81\x60\x93\xFA\x96\x7B ? http://a.example/", 200);

TEST(Edit, ALongTextFromTheProgramRoundTripsAndKeepsTheFocusAndTheTabOrder) {
    EditForm f;
    ASSERT_TRUE(ShowActive(f.form.form));
    f.second->SetFocus();
    f.second->SetUtf8Text(LongUtf8);
    EXPECT_TRUE(f.second->Utf8Text() == LongUtf8);
    EXPECT_TRUE(testing::NativeText(f.second) == LongUtf8);
    EXPECT_TRUE(f.second->Text() == LongCp932);
    EXPECT_TRUE(f.second->Focused());
    f.second->SelectAll();
    EXPECT_TRUE(f.second->SelText() == LongCp932);

    // Away and back by keyboard: a field that lost its place in the tab order when its text grew
    // long would not be reached.
    testing::PressKey(f.second, VK_TAB, testing::WithShift);
    ASSERT_TRUE(f.first->Focused());
    testing::PressKey(f.first, VK_TAB);
    ASSERT_TRUE(f.second->Focused());
    EXPECT_TRUE(f.second->SelText() == LongCp932);  // selected as the keyboard focused it

    f.second->SetText(LongCp932 + "x");
    EXPECT_TRUE(f.second->Text() == LongCp932 + "x");
    f.second->SetUtf8Text("日本〜");
    EXPECT_EQ(f.second->Utf8Text(), "日本〜");
    EXPECT_TRUE(f.second->Focused());
    testing::PressKey(f.second, VK_TAB);
    EXPECT_TRUE(f.first->Focused());
}

TEST(Edit, APasteThatMakesTheTextLongAndADeleteThatMakesItShortAreUndoneAcrossTheChange) {
    EditForm f;
    ASSERT_TRUE(ShowActive(f.form.form));
    f.first->SetFocus();
    f.first->SetText("[]");
    // End and then Left put the caret between the brackets, so the paste lands inside them.
    testing::PressKey(f.first, VK_END);
    testing::PressKey(f.first, VK_LEFT);
    // The line break at the end of the clipboard text is expected to arrive as one space before
    // the closing bracket.
    testing::SetForeignClipboardText(LongUtf8 + "\r\n");
    testing::PressKey(f.first, 'V', testing::WithControl);
    EXPECT_TRUE(f.first->Utf8Text() == "[" + LongUtf8 + " ]");
    EXPECT_EQ(f.first->SelLength(), 0);
    testing::PressKey(f.first, VK_RIGHT, testing::WithShift);
    EXPECT_EQ(f.first->SelText(), "]");  // the caret after what was pasted
    EXPECT_TRUE(f.first->Focused());

    // Typed over the whole text: short again.
    testing::PressKey(f.first, 'A', testing::WithControl);
    testing::PressKey(f.first, 'Q');
    EXPECT_EQ(f.first->Utf8Text(), "q");
    EXPECT_TRUE(f.first->Focused());
    // The first undo brings back the long text that the typed q replaced, the second takes out the
    // paste and leaves the short "[]".
    testing::PressKey(f.first, 'Z', testing::WithControl);
    EXPECT_TRUE(f.first->Utf8Text() == "[" + LongUtf8 + " ]");
    testing::PressKey(f.first, 'Z', testing::WithControl);
    EXPECT_EQ(f.first->Utf8Text(), "[]");

    // One character over the threshold and back, typed and deleted.
    const std::string edge(4096, 'x');
    // The y makes 4,097 characters, Backspace returns to 4,096 and Delete at the start leaves
    // 4,095.
    f.first->SetText(edge);
    testing::PressKey(f.first, VK_END);
    testing::PressKey(f.first, 'Y');
    EXPECT_TRUE(f.first->Text() == edge + "y");
    testing::PressKey(f.first, VK_BACK);
    EXPECT_TRUE(f.first->Text() == edge);
    testing::PressKey(f.first, VK_HOME);
    testing::PressKey(f.first, VK_DELETE);
    EXPECT_TRUE(f.first->Text() == edge.substr(1));
    EXPECT_TRUE(f.first->Focused());
}

TEST(Edit, KeysMoveAndSelectAlikeInShortAndLongTexts) {
    for (const bool longText : {false, true}) {
        SCOPED_TRACE(longText);
        EditForm f;
        ASSERT_TRUE(ShowActive(f.form.form));
        f.first->SetFocus();
        // Positions count characters on one backend and bytes on the
        // other: alike in ASCII.
        const std::string head = longText ? Repeated("abc ", 1250) : std::string();
        f.first->SetUtf8Text(head + " hello world");
        const int size = static_cast<int>(head.size()) + 12;
        struct Step {
            WORD key;
            unsigned shift;
            int start, length;  // bytes
        };
        const unsigned selectWord = testing::WithShift | testing::WithControl;
        // Each step starts from the selection the one before it left, so their order matters. With
        // size 12, End puts the caret at 12, Shift+Left selects 11 to 12, Shift+Right empties it
        // again, the two word steps reach back to 7 and then 1, and Shift+Home takes in all 12.
        // The anchor stays at the end throughout.
        const Step steps[] = {
            {VK_END, testing::NoShift, size, 0},      {VK_LEFT, testing::WithShift, size - 1, 1},
            {VK_RIGHT, testing::WithShift, size, 0},  {VK_LEFT, selectWord, size - 5, 5},
            {VK_LEFT, selectWord, size - 11, 11},     {VK_HOME, testing::WithShift, 0, size},
        };
        for (const Step& step : steps) {
            testing::PressKey(f.first, step.key, step.shift);
            EXPECT_EQ(f.first->SelStart(), step.start) << step.key;
            EXPECT_EQ(f.first->SelLength(), step.length) << step.key;
        }
        EXPECT_TRUE(f.first->SelText() == head + " hello world");
    }
}

}  // namespace
}  // namespace vcl::test
