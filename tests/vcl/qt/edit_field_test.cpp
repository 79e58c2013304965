// The edit control on Qt, driven with Qt's own events: Qt's line edit for a
// text of normal length, the long-text field past a few thousand
// characters, and the control's text, selection, focus and place kept as
// the one takes over from the other.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <cstdlib>

#include "vcl/qt/control_impl.h"
#include "vcl/qt/edit_field.h"
#include "vcl/qt/qt_text.h"
#include "vcl/vcl.h"

namespace vcl {
namespace {

// Mixed Japanese and ASCII, a character outside the basic plane included.
QString Long() {
    // Built on the first call and shared by later ones. One repeat is 30 UTF-16 units, the
    // character outside the basic plane counting as two, so the text has 1,200,000. SelStart and
    // SelLength are compared in the same units.
    static const QString text = QStringLiteral("サイトname日本 \U0001F600 http://a.example/").repeated(40000);
    return text;
}

// A shown form with two edits, the second one focused. The edit's widget is replaced when its text
// crosses the length threshold, so the helpers look it up on each call; a widget pointer kept
// across Set or a key may be stale.
struct EditForm {
    TForm* form = new TForm(nullptr);
    TEdit* before = new TEdit(form);
    TEdit* edit = new TEdit(form);
    EditForm() {
        form->SetClientSize(300, 100);
        before->SetParent(form);
        before->SetBounds(8, 8, 240, 20);
        edit->SetParent(form);
        edit->SetBounds(8, 40, 240, 20);
        edit->SetTabOrder(1);
        form->Show();
        // Qt gives a widget the keyboard focus only while its window is the active one, so this
        // comes before SetFocus.
        QApplication::setActiveWindow(qt::WidgetOf(form));
        edit->SetFocus();
    }
    ~EditForm() { form->Free(); }
    EditForm(const EditForm&) = delete;
    EditForm& operator=(const EditForm&) = delete;

    QWidget* Widget() const { return qt::WidgetOf(edit); }
    // Null while the long-text field is in place, which is how the tests tell the two fields
    // apart.
    QLineEdit* LineEdit() const { return qobject_cast<QLineEdit*>(Widget()); }
    QString Text() const { return qt::EditFieldText(Widget()); }
    // The program's way in, through the control; Keys and Type go to the widget as the user's
    // input does.
    void Set(const QString& text) const { edit->SetUtf8Text(text.toStdString()); }
    void Keys(const QList<QKeyCombination>& keys) const {
        // The widget is looked up again for every key, because a key can replace it, as Ctrl+V
        // with the long text does, and the next key has to reach the new one.
        for (const QKeyCombination key : keys) QTest::keyClick(Widget(), key.key(), key.keyboardModifiers());
    }
    // Looked up once for the whole text, so a text typed this way must not cross the threshold
    // before its last character.
    void Type(const QString& text) const { QTest::keyClicks(Widget(), text); }
    // The rectangle an input method gets, in the widget's own coordinates; the tests read the
    // cursor's place from it.
    QRect CursorRect() const { return Widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
};

TEST(EditField, TheProgramsTextChoosesTheFieldAndKeepsItsPlaceFocusAndFont) {
    EditForm f;
    TFont font15 = f.edit->Font();
    // Set before the swap, so the widget made later has to be given the control's font.
    font15.Height = -15;
    f.edit->SetFont(font15);
    QWidget* shortField = f.Widget();
    ASSERT_NE(f.LineEdit(), nullptr);
    // Copies, because the line edit they are read from is no longer the control's widget after the
    // long text is set.
    const QRect place = shortField->geometry();
    const QFont font = shortField->font();

    f.Set(Long());
    ASSERT_EQ(f.LineEdit(), nullptr);
    EXPECT_EQ(f.Text(), Long());
    EXPECT_EQ(f.edit->Utf8Text(), qt::ToUtf8(Long()));
    EXPECT_EQ(f.Widget()->geometry(), place);
    EXPECT_EQ(f.Widget()->font(), font);
    EXPECT_TRUE(f.Widget()->isVisible());
    EXPECT_TRUE(f.edit->Focused());
    EXPECT_EQ(f.edit->SelLength(), 0);
    f.edit->SelectAll();
    EXPECT_EQ(f.edit->SelLength(), Long().size());

    // The tab order goes through the field's new widget.
    f.before->SetFocus();
    QTest::keyClick(qt::WidgetOf(f.before), Qt::Key_Tab);
    EXPECT_TRUE(f.edit->Focused());
    EXPECT_EQ(f.edit->SelLength(), Long().size());  // selected as the keyboard focused it

    f.Set(QStringLiteral("日本"));
    ASSERT_NE(f.LineEdit(), nullptr);
    // Text() gives code page 932 bytes where Utf8Text() gives UTF-8, so the two characters set
    // above are four bytes here.
    EXPECT_EQ(f.edit->Text(), "\x93\xFA\x96\x7B");
    EXPECT_EQ(f.Widget()->geometry(), place);
    EXPECT_TRUE(f.edit->Focused());
}

TEST(EditField, UndoTakesBackWhatWasTypedInOneStep) {
    EditForm f;
    f.Set(QStringLiteral("hello"));
    f.Keys({Qt::Key_End});
    f.Type(QStringLiteral(" world"));
    // One undo takes back all six characters typed in a row and stops at the text the program set.
    f.Keys({Qt::CTRL | Qt::Key_Z});
    EXPECT_EQ(f.Text(), QStringLiteral("hello"));

    f.Set(Long());
    f.Keys({Qt::Key_End});
    f.Type(QStringLiteral("xy"));
    EXPECT_EQ(f.Text(), Long() + QStringLiteral("xy"));
    // However the two letters are grouped, two undos take them back and go no further: the earlier
    // "hello", from before the program's new text, does not return.
    f.Keys({Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Z});
    EXPECT_EQ(f.Text(), Long());
}

TEST(EditField, APasteOrATypedTextCrossingTheThresholdIsUndoneAcrossIt) {
    EditForm f;
    f.Set(QStringLiteral("[]"));
    // From the end of the text, one step left puts the cursor between the brackets.
    f.Keys({Qt::Key_Left});
    f.Type(QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(Long() + QStringLiteral("\r\n"));
    f.Keys({Qt::CTRL | Qt::Key_V});
    ASSERT_EQ(f.LineEdit(), nullptr);
    EXPECT_EQ(f.Text(), QStringLiteral("[ab") + Long() + QStringLiteral(" ]"));
    // Three for "[ab", then the pasted text, then one for the blank that the CR LF pair became:
    // the cursor stands right after the paste, before the closing bracket.
    EXPECT_EQ(f.edit->SelStart(), 3 + Long().size() + 1);
    EXPECT_TRUE(f.edit->Focused());

    // Typed over the whole megabyte: the line edit again.
    f.Keys({Qt::CTRL | Qt::Key_A, Qt::Key_Q});
    ASSERT_NE(f.LineEdit(), nullptr);
    EXPECT_EQ(f.Text(), QStringLiteral("q"));
    EXPECT_TRUE(f.edit->Focused());

    // The history outlives the change of field. Three undos take back three steps, newest first:
    // the q, the paste and the typed "ab". The first two also swap the widget, to the long-text
    // field and back.
    f.Keys({Qt::CTRL | Qt::Key_Z});
    ASSERT_EQ(f.LineEdit(), nullptr);
    EXPECT_EQ(f.Text(), QStringLiteral("[ab") + Long() + QStringLiteral(" ]"));
    EXPECT_EQ(f.edit->SelLength(), f.Text().size());  // as it was before the key
    f.Keys({Qt::CTRL | Qt::Key_Z});
    ASSERT_NE(f.LineEdit(), nullptr);
    EXPECT_EQ(f.Text(), QStringLiteral("[ab]"));
    f.Keys({Qt::CTRL | Qt::Key_Z});
    EXPECT_EQ(f.Text(), QStringLiteral("[]"));

    // An input method's text too.
    QInputMethodEvent committed;
    // The last undo has left the cursor between the brackets, so the committed text lands there.
    // The widget that receives the event is no longer the control's once sendEvent returns.
    committed.setCommitString(Long());
    QApplication::sendEvent(f.Widget(), &committed);
    ASSERT_EQ(f.LineEdit(), nullptr);
    EXPECT_EQ(f.Text(), QStringLiteral("[") + Long() + QStringLiteral("]"));
}

TEST(EditField, APasteIsOneStepOfItsOwnWithEachLineBreakABlank) {
    EditForm f;
    f.Set(QStringLiteral("[]"));
    f.Keys({Qt::Key_Left});
    f.Type(QStringLiteral("ab"));
    // CR LF is one break, and a lone LF or CR is one as well, so the four letters get three blanks
    // between them.
    QGuiApplication::clipboard()->setText(QStringLiteral("c\r\nd\ne\rf"));
    f.Keys({Qt::CTRL | Qt::Key_V});
    f.Type(QStringLiteral("g"));
    EXPECT_EQ(f.Text(), QStringLiteral("[abc d e fg]"));
    // Newest first. The paste keeps the "ab" typed before it and the "g" typed after it apart, so
    // each of the three goes back by itself.
    const QString steps[] = {QStringLiteral("[abc d e f]"), QStringLiteral("[ab]"), QStringLiteral("[]")};
    for (const QString& step : steps) {
        f.Keys({Qt::CTRL | Qt::Key_Z});
        EXPECT_EQ(f.Text(), step);
    }

    // From the field's menu.
    f.Keys({Qt::Key_End});
    const QPoint at = f.CursorRect().center();
    QContextMenuEvent opened(QContextMenuEvent::Keyboard, at, f.Widget()->mapToGlobal(at));
    QApplication::sendEvent(f.Widget(), &opened);
    // sendEvent returns with the menu still open, so it can be found as the active popup and its
    // action triggered by hand.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    // Compared by its start only, since Qt may put the shortcut after the caption.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(f.Text(), QStringLiteral("[]c d e f"));
}

// A drop as a drag from another program brings it: enter, move, drop.
void Drop(QWidget* widget, const QString& text, QPoint at) {
    // The data can live on the stack because sendEvent delivers each event before it returns.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &drop);
}

TEST(EditField, ADroppedTextGoesInWhereItIsDroppedOnOneLine) {
    EditForm f;
    f.Set(QStringLiteral("ab"));
    EXPECT_TRUE(f.Widget()->acceptDrops());
    // Four pixels from the right edge is well past the two letters, so the drop goes in at the
    // end; its line break turns into a blank.
    Drop(f.Widget(), QStringLiteral("x\ny"), QPoint(f.Widget()->width() - 4, 10));
    EXPECT_EQ(f.Text(), QStringLiteral("abx y"));

    f.Set(Long());
    Drop(f.Widget(), QStringLiteral("z"), QPoint(10, 10));
    EXPECT_EQ(f.Text(), Long());  // the long-text field takes no drops
}

TEST(EditField, DoubleClickSelectsTheWordWithoutItsBlankAndTripleClickTheLine) {
    // The same steps run on the line edit and, with the long text in front, on the long-text
    // field.
    for (const QString& before : {QString(), Long()}) {
        EditForm f;
        const QString text = before + QStringLiteral("hello world again");
        f.Set(text);
        // Three words back from the end is the start of "hello", and three characters on is the
        // middle of it. This brings the word into view in the long text and gives a point inside
        // it to click on.
        f.Keys({Qt::Key_End, Qt::CTRL | Qt::Key_Left, Qt::CTRL | Qt::Key_Left, Qt::CTRL | Qt::Key_Left,
                Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
        ASSERT_EQ(f.edit->SelStart(), before.size() + 3);
        const QPoint inHello(f.CursorRect().center().x(), f.Widget()->height() / 2);
        QTest::mouseDClick(f.Widget(), Qt::LeftButton, {}, inHello);
        EXPECT_EQ(f.edit->SelText(), "hello");
        // Coming straight after the double click at the same point, this press counts as the third
        // click and selects the whole line.
        QTest::mousePress(f.Widget(), Qt::LeftButton, {}, inHello);
        QTest::mouseRelease(f.Widget(), Qt::LeftButton, {}, inHello);
        EXPECT_EQ(f.edit->SelLength(), text.size());
        EXPECT_EQ(f.Text(), text);
    }
}

TEST(EditField, TheInputMethodsClausesAndCursorAreShownAndItsWindowFollows) {
    for (const QString& text : {QStringLiteral("ab"), Long()}) {
        EditForm f;
        f.Set(text);
        f.Keys({Qt::Key_Home});
        const QRect before = f.CursorRect();
        const QImage plain = f.Widget()->grab().toImage();
        QTextCharFormat clause;
        clause.setBackground(Qt::darkBlue);
        clause.setForeground(Qt::white);
        // The first two of the four composing characters form the coloured clause, and the
        // composing cursor stands behind them, at 2.
        QInputMethodEvent composing(QStringLiteral("にほんご"), {{QInputMethodEvent::TextFormat, 0, 2, clause},
                                                                  {QInputMethodEvent::Cursor, 2, 1, {}}});
        QApplication::sendEvent(f.Widget(), &composing);
        EXPECT_EQ(f.Text(), text);
        // The candidate window goes to the composing cursor, and the clause
        // shows in its colours.
        EXPECT_GT(f.CursorRect().left(), before.left());
        const QImage shown = f.Widget()->grab().toImage();
        bool blue = false;
        // One row of pixels at half height is enough, since the clause's background fills the
        // space around its characters.
        for (int x = 0; x < shown.width() && !blue; ++x)
            blue = shown.pixelColor(x, shown.height() / 2) == QColor(Qt::darkBlue);
        EXPECT_TRUE(blue);
        EXPECT_NE(shown, plain);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("日本語"));
        QApplication::sendEvent(f.Widget(), &committed);
        EXPECT_EQ(f.Text(), QStringLiteral("日本語") + text);
    }
}

TEST(EditField, AssistiveTechnologyFindsCharactersAndTheSelection) {
    for (const QString& text : {QStringLiteral("abc def"), Long()}) {
        EditForm f;
        f.Set(text);
        // Qt owns the interface and keeps it in a cache, so the test does not delete it.
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(f.Widget());
        ASSERT_NE(shown, nullptr);
        QAccessibleTextInterface* textShown = shown->textInterface();
        ASSERT_NE(textShown, nullptr);
        EXPECT_EQ(textShown->characterCount(), text.size());
        EXPECT_EQ(textShown->text(0, 3), text.left(3));
        f.Keys({Qt::Key_Home, Qt::SHIFT | Qt::Key_Right});
        // Start values that no selection has, so a call that leaves them alone fails the checks.
        int start = -1, end = -1;
        textShown->selection(0, &start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 1);
        const QRect second = textShown->characterRect(1);
        ASSERT_FALSE(second.isEmpty());
        // Positions count from 0: the middle of the second character gives 1, and one character
        // width further right falls on the third, which is 2.
        EXPECT_EQ(textShown->offsetAtPoint(second.center()), 1);
        EXPECT_EQ(textShown->offsetAtPoint(second.center() + QPoint(second.width(), 0)), 2);
    }
}

TEST(EditField, RightToLeftTextRunsFromTheRight) {
    EditForm f;
    f.Set(QStringLiteral("שלום עולם"));
    ASSERT_NE(f.LineEdit(), nullptr);
    f.Keys({Qt::Key_Home});
    // Home is the start in reading order, which is the right end here, so the cursor's x gets
    // smaller on the way to End.
    const int start = f.CursorRect().left();
    f.Keys({Qt::Key_End});
    EXPECT_GT(start, f.CursorRect().left());
    // Backspace at the end takes the last character in reading order, the leftmost one shown.
    f.Keys({Qt::Key_Backspace});
    EXPECT_EQ(f.Text(), QStringLiteral("שלום עול"));

    // The same at the end of a long text whose last word alone runs from the right.
    const QString mixed = Long() + QStringLiteral("שלום");
    f.Set(mixed);
    f.Keys({Qt::Key_End, Qt::Key_Backspace});
    EXPECT_EQ(f.Text(), mixed.chopped(1));
}

}  // namespace
}  // namespace vcl

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Has to come before the application is created, because Qt chooses its platform then.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::ApplicationScope scope;
    vcl::Application->Initialize();
    return RUN_ALL_TESTS();
}
