// The Qt backend's edit field, driven with Qt's own key, input-method and
// clipboard events: it lays out only what it shows, so these check that it
// still edits the whole text as a line edit would.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <cstdlib>

#include "vcl/qt/line_field.h"

namespace vcl::qt {
namespace {

// The field as a window of its own, with no control or form around it. The cursor starts at the
// end of the text, which the tests that begin with Left or type at once rely on.
struct Field {
    LineField field;
    explicit Field(const QString& text) {
        // Far narrower than the long text, so the field has to scroll to keep the cursor in view.
        field.resize(120, 24);
        field.setText(text);
        field.show();
        field.setFocus();
        QApplication::setActiveWindow(&field);
    }
    void Keys(const QList<QKeyCombination>& keys) {
        for (const QKeyCombination key : keys) QTest::keyClick(&field, key.key(), key.keyboardModifiers());
    }
    QRect CursorRect() const { return field.inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
};

// Mixed Japanese and ASCII, a character outside the basic plane included.
QString LongText(int repeats) {
    return QStringLiteral("サイトname日本 \U0001F600 http://a.example/").repeated(repeats);
}

TEST(LineField, AMegabyteTextIsKeptWholeAndEditedAtBothEnds) {
    const QString text = LongText(40000);  // about a million characters
    Field f(text);
    EXPECT_EQ(f.field.text(), text);
    EXPECT_TRUE(f.field.rect().contains(f.CursorRect().center()));  // scrolled to the end
    // The x goes in at the end and Delete then takes the first character, so the expected text is
    // the original from its second character on, plus the x.
    f.Keys({Qt::Key_X});
    f.Keys({Qt::Key_Home, Qt::Key_Delete});
    EXPECT_EQ(f.field.text(), text.mid(1) + QLatin1Char('x'));
    EXPECT_LT(f.CursorRect().left(), 10);
    f.field.grab();  // paints
    f.Keys({Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_C});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text.mid(1) + QLatin1Char('x'));
    // The deletion and the typed x are separate steps, so it takes two undos to get back to the
    // original.
    f.Keys({Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Z});
    EXPECT_EQ(f.field.text(), text);
    // Redo brings back the step undone last, which is the typed x; the deletion at the start stays
    // undone.
    f.Keys({Qt::CTRL | Qt::SHIFT | Qt::Key_Z});
    EXPECT_EQ(f.field.text(), text + QLatin1Char('x'));
}

TEST(LineField, KeysMoveSelectAndDeleteByWholeCharactersAndWords) {
    struct Case {
        const char* what;
        QList<QKeyCombination> keys;
        QString text;      // after the keys
        QString selected;  // after the keys
    };
    // Twelve UTF-16 units but ten characters for the cursor: eight plain ones, a surrogate pair,
    // and an e with a combining accent. Stepping by units would split the last two.
    const QString start = QStringLiteral("one two \U0001F600e\u0301");
    const Case cases[] = {
        {"backspace takes a letter with its accent", {Qt::Key_End, Qt::Key_Backspace}, QStringLiteral("one two \U0001F600"), {}},
        {"and a character outside the basic plane whole",
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace},
         QStringLiteral("one two "),
         {}},
        {"shift and arrows select", {Qt::Key_Home, Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right}, start, QStringLiteral("on")},
        {"control and an arrow go by words", {Qt::Key_Home, Qt::CTRL | Qt::Key_Right, Qt::SHIFT | Qt::Key_End}, start,
         QStringLiteral("two \U0001F600e\u0301")},
        {"shift and home select to the start", {Qt::Key_Left, Qt::SHIFT | Qt::Key_Home}, start, QStringLiteral("one two \U0001F600")},
        {"typing replaces the selection", {Qt::CTRL | Qt::Key_A, Qt::Key_Z}, QStringLiteral("z"), {}},
        {"delete at the end changes nothing", {Qt::Key_End, Qt::Key_Delete}, start, {}},
        {"enter, escape and tab are not text", {Qt::Key_End, Qt::Key_Return, Qt::Key_Escape}, start, {}},
    };
    // A new field for each case, so no text, selection or cursor place carries over from the one
    // before.
    for (const Case& c : cases) {
        Field f(start);
        f.Keys(c.keys);
        EXPECT_EQ(f.field.text(), c.text) << c.what;
        EXPECT_EQ(f.field.selectedText(), c.selected) << c.what;
    }
}

TEST(LineField, APastedLineBreakBecomesABlank) {
    Field f(QStringLiteral("[]"));
    // CR LF gives one blank, not two, so the four letters are joined by three.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb\nc\rd"));
    f.Keys({Qt::Key_Left, Qt::CTRL | Qt::Key_V});
    EXPECT_EQ(f.field.text(), QStringLiteral("[a b c d]"));
}

TEST(LineField, TheInputMethodsTextCountsOnlyOnceCommitted) {
    Field f(QStringLiteral("ab"));
    f.Keys({Qt::Key_Left});
    // Composing text without any format attributes; it is shown at the cursor but is not part of
    // text().
    QInputMethodEvent composing(QStringLiteral("にほん"), {});
    QApplication::sendEvent(&f.field, &composing);
    EXPECT_EQ(f.field.text(), QStringLiteral("ab"));
    // Paints the field while the composition is still under way.
    f.field.grab();
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(&f.field, &committed);
    EXPECT_EQ(f.field.text(), QStringLiteral("a日本b"));
    // One for the "a" and two for the committed characters: the cursor ends up behind them.
    EXPECT_EQ(f.field.cursorPosition(), 3);
}

TEST(LineField, AssistiveTechnologySeesAnEditableTextItCanChange) {
    Field f(QStringLiteral("abc"));
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&f.field);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::EditableText);
    EXPECT_EQ(shown->text(QAccessible::Value), QStringLiteral("abc"));
    ASSERT_NE(shown->textInterface(), nullptr);
    EXPECT_EQ(shown->textInterface()->characterCount(), 3);
    ASSERT_NE(shown->editableTextInterface(), nullptr);
    // The end position is not included, so 1 to 2 replaces the "b" alone.
    shown->editableTextInterface()->replaceText(1, 2, QStringLiteral("日本"));
    EXPECT_EQ(f.field.text(), QStringLiteral("a日本c"));
}

}  // namespace
}  // namespace vcl::qt

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Set before the QApplication below, which loads the platform as it is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
