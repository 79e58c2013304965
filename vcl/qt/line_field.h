#pragma once
// A one-line edit field that lays out only the stretch of its text it
// shows. Qt's line edit shapes its whole text at every change and every
// paint, a blink of the cursor included: a clipboard of megabytes froze the
// window for seconds. This one keeps the whole text and works on it in
// characters; only the shown part, some hundred characters, is laid out.

#include <QBasicTimer>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace vcl::qt {

// Makes assistive technology see each field as an editable text; once.
void InstallLineFieldAccessibility();

// Pasted text on one line: each line break (CR LF, CR or LF) as one blank,
// as the window's fields show it.
QString AsOneLine(QString text);

class LineField : public QWidget {
public:
    explicit LineField(QWidget* parent = nullptr);
    ~LineField() override;

    QString text() const { return text_; }
    // Clears the selection and the undo history; the cursor goes to the end.
    void setText(const QString& text);
    // From start, length characters; the cursor ends at the far end.
    void setSelection(int start, int length);
    void selectAll() { setSelection(0, static_cast<int>(text_.size())); }
    bool hasSelectedText() const { return cursor_ != anchor_; }
    int selectionStart() const { return hasSelectedText() ? std::min(cursor_, anchor_) : -1; }
    int selectionEnd() const { return hasSelectedText() ? std::max(cursor_, anchor_) : -1; }
    QString selectedText() const;
    int cursorPosition() const { return cursor_; }
    void setCursorPosition(int position);
    // Typed, pasted or put by an input method: replaces the selection.
    void insert(const QString& text);
    // What the undo key and the menu's item take back.
    virtual bool isUndoAvailable() const { return done_ > 0; }
    virtual void undo() { Undo(); }

    // The rectangle of the character at position, in the field; empty when
    // it is not in view.
    QRect CharacterRect(int position) const;
    // The position nearest to x, in the field, or the one of the character
    // there.
    int PositionAt(int x, QTextLine::CursorPosition at = QTextLine::CursorBetweenCharacters) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    // After each change of the text by the user, undo and redo included.
    virtual void Edited() {}

    void paintEvent(QPaintEvent* event) override;
    // Editing keys are taken before the window's shortcuts.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Press, drag and double-click select; the middle button pastes the
    // X11 selection; the right one opens the standard menu.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The cursor blinks while focused; the shown stretch follows the font
    // and the size.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Change {
        int position;
        QString removed, inserted;
        int cursorBefore, anchorBefore;
    };

    QRect TextArea() const;
    // The shown stretch, laid out from first_ (with the input method's text
    // at the cursor).
    const QTextLayout& Shown() const;
    void Invalidate();
    void MoveTo(int position, bool select);
    void SelectionChanged();
    void KeepCursorInView();
    // Where position is in the shown layout, the input method's text
    // counted.
    int ShownIndex(int position) const;
    int NextCharacter(int position) const;
    int PreviousCharacter(int position) const;
    int NextWord(int position) const;
    int PreviousWord(int position) const;
    void Replace(int from, int to, const QString& with, bool undoable = true);
    void DeleteSelection();
    void Copy() const;
    // What the user selected, as the X11 selection for a middle click.
    void ShareSelection() const;
    void Cut();
    void Paste();
    void Undo();
    void Redo();
    void RestartBlink();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    int first_ = 0;  // the first character shown
    QString preedit_;
    // The input method's cursor in its text, hidden when negative, and its
    // clauses' formats.
    int preeditCursor_ = 0;
    QList<QTextLayout::FormatRange> preeditFormats_;
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
    std::vector<Change> history_;
    std::size_t done_ = 0;  // changes in history_ that are in effect
    QBasicTimer blink_;
    bool cursorShown_ = true;
    mutable std::unique_ptr<QTextLayout> shown_;
    mutable int shownLength_ = 0;
};

}  // namespace vcl::qt
