/*
 * Shows and edits one line of text, laying out only a stretch from the first shown character on,
 * so that a very long text needs no full layout. Keys, mouse, input method and menu lead to
 * MoveTo, which shifts the cursor, or to Replace, which changes the text and records it for Undo
 * and Redo. The selection is what lies between cursor and anchor, in either order. A change drops
 * the cached layout first and then brings the cursor into view; the next use of Shown builds the
 * layout again. Text being composed is in the layout but not in the text, so positions are
 * converted between the two.
 */
#include "vcl/qt/line_field.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace vcl::qt {

namespace {

// Qt's line edit leaves these around its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// Characters looked at around a position for character and word edges.
constexpr int Neighbourhood = 256;

// Size hint, text area and painting share this option, so the style measures the same frame that
// it draws.
QStyleOptionFrame FrameOption(const QWidget* widget) {
    QStyleOptionFrame option;
    option.initFrom(widget);
    option.rect = widget->rect();
    option.lineWidth = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, widget);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return option;
}

// True where a cut would fall inside a surrogate pair. The start and the end of the text are never
// inside one.
bool IsLowSurrogate(const QString& text, int position) {
    return position > 0 && position < text.size() && text.at(position).isLowSurrogate();
}

}  // namespace

// The pair goes first, so that a Windows line break becomes one blank and not two: "a\r\nb" gives
// "a b", while "a\n\nb" gives two blanks.
QString AsOneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

LineField::LineField(QWidget* parent) : QWidget(parent) {
    InstallLineFieldAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt may merge quick key presses into one event with several characters; keyPressEvent inserts
    // the event's whole text, so none is lost.
    setAttribute(Qt::WA_KeyCompression);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

LineField::~LineField() = default;

// The history is dropped along with the text, because its positions refer to the old one. Unlike
// Replace, this does not call Edited.
void LineField::setText(const QString& text) {
    text_ = text;
    cursor_ = anchor_ = static_cast<int>(text_.size());
    first_ = 0;
    preedit_.clear();
    history_.clear();
    done_ = 0;
    Invalidate();
    KeepCursorInView();
    update();
}

// The cursor goes to the far end, so a negative length puts it before the anchor: start 5, length
// -2 gives anchor 5 and cursor 3. Both ends are clamped to the text separately.
void LineField::setSelection(int start, int length) {
    const int size = static_cast<int>(text_.size());
    anchor_ = std::clamp(start, 0, size);
    cursor_ = std::clamp(start + length, 0, size);
    SelectionChanged();
    KeepCursorInView();
    update();
}

QString LineField::selectedText() const {
    if (!hasSelectedText()) return {};
    const int from = std::min(cursor_, anchor_);
    return text_.mid(from, std::max(cursor_, anchor_) - from);
}

void LineField::setCursorPosition(int position) {
    MoveTo(position, false);
}

// Takes the place of the selection; without one both ends are equal and the text goes in at the
// cursor. Line breaks are not replaced here: Paste and the middle click do that first.
void LineField::insert(const QString& text) {
    const int from = std::min(cursor_, anchor_);
    Replace(from, std::max(cursor_, anchor_), text);
}

QSize LineField::sizeHint() const {
    const QFontMetrics metrics(font());
    // Room for 17 letters x, and a height of at least 14 pixels however small the font.
    const QSize content(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * HorizontalMargin,
                        std::max(metrics.height(), 14) + 2 * VerticalMargin);
    const QStyleOptionFrame option = FrameOption(this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, this);
}

QSize LineField::minimumSizeHint() const {
    return sizeHint();
}

// ---------------------------------------------------------------------------
// The shown stretch

QRect LineField::TextArea() const {
    // The style names the room inside its frame; the margins then come off all four sides.
    const QStyleOptionFrame option = FrameOption(this);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .adjusted(HorizontalMargin, VerticalMargin, -HorizontalMargin, -VerticalMargin);
}

// Builds the layout on first use and keeps it until Invalidate. It also sets shownLength_, so that
// value is current only after a call of this.
const QTextLayout& LineField::Shown() const {
    if (shown_) return *shown_;
    // No character is narrower than a pixel that takes room at all.
    const int room = TextArea().width() + 16;
    // At most one character for each pixel, plus 16 to spare: a field 200 pixels wide with first_
    // at 50 lays out positions 50 to 265 of a long text.
    shownLength_ = static_cast<int>(std::min<qsizetype>(text_.size() - first_, room));
    // Takes one unit more rather than cut a surrogate pair in two.
    if (first_ + shownLength_ < text_.size() && IsLowSurrogate(text_, first_ + shownLength_)) ++shownLength_;
    QString shown = text_.mid(first_, shownLength_);
    QList<QTextLayout::FormatRange> formats;
    // Composed text goes in at the cursor, and only if the cursor lies in the laid out stretch.
    if (!preedit_.isEmpty() && cursor_ >= first_ && cursor_ <= first_ + shownLength_) {
        const int at = cursor_ - first_;
        shown.insert(at, preedit_);
        QTextLayout::FormatRange underline;
        underline.start = at;
        underline.length = static_cast<int>(preedit_.size());
        underline.format.setFontUnderline(true);
        formats.append(underline);
        // The clauses as the input method marks them.
        for (QTextLayout::FormatRange clause : preeditFormats_) {
            // The input method counts from the start of its own text, the layout from the start of
            // the stretch.
            clause.start += at;
            formats.append(clause);
        }
    }
    shown_ = std::make_unique<QTextLayout>(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    shown_->setTextOption(option);
    shown_->setFormats(formats);
    shown_->setCacheEnabled(true);
    shown_->beginLayout();
    QTextLine line = shown_->createLine();
    // Far wider than any field, so the line is not cut short; painting clips it to the text area.
    line.setLineWidth(1e6);
    shown_->endLayout();
    return *shown_;
}

// Needed after a change of the text, the composed text, the font, the width or first_, as the
// layout is built from all of them.
void LineField::Invalidate() {
    shown_.reset();
}

// Moves first_ as little as the cursor demands: back to the cursor if that is to the left of the
// view, or forward until the text up to the cursor fits. It does not notice changed text, so
// callers that change it call Invalidate themselves.
void LineField::KeepCursorInView() {
    // One pixel is kept for the cursor itself, and a field with no width still counts as one
    // pixel.
    const int room = std::max(1, TextArea().width() - 1);
    const QFontMetricsF metrics(font());
    // The first character from which the text up to end fits the room.
    const auto firstFor = [&](int end) {
        // Text further back could not fit anyway, so it is not laid out: with room for 200 pixels
        // and end at 1000, the layout starts at 784.
        const int start = std::max(0, end - room - 16);
        QTextLayout layout(text_.mid(start, end - start), font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        // The pixels that must go out of view on the left: text 260 wide in a room of 200 gives
        // 60, and the first edge at 60 or beyond is wanted.
        const qreal over = line.naturalTextWidth() - room;
        if (over <= 0) return start;
        // The nearest edge may lie just short of that, so the loop goes on until enough is hidden.
        int position = line.xToCursor(over, QTextLine::CursorBetweenCharacters);
        while (position < end - start && line.cursorToX(position) < over) ++position;
        position += start;
        // Starting inside a surrogate pair would show half a character, so the whole pair is
        // hidden.
        if (IsLowSurrogate(text_, position)) ++position;
        return position;
    };
    const auto width = [&](int from, int to) {
        // So many characters are taken as too wide without being measured; the callers only
        // compare with the room, so one pixel more than it is enough.
        if (to - from > room + 16) return qreal(room + 1);
        return metrics.horizontalAdvance(text_.mid(from, to - from));
    };
    const int before = first_;
    const int size = static_cast<int>(text_.size());
    first_ = std::min(first_, size);
    if (cursor_ < first_)
        first_ = cursor_;
    else if (width(first_, cursor_) > room)
        first_ = firstFor(cursor_);
    // No blank room to the right while text is hidden to the left.
    if (first_ > 0 && width(first_, size) < room) first_ = std::min(first_, firstFor(size));
    // The cached layout starts at first_, so it is stale once that has moved.
    if (first_ != before) Invalidate();
}

// From a position in the text to one in the layout. With first_ 10, the cursor at 12 and three
// composed characters, 12 gives 2, the start of the composed text, and 14 gives 7. Positions
// outside the stretch end up at its nearest edge.
int LineField::ShownIndex(int position) const {
    const int size = static_cast<int>(Shown().text().size());
    int index = position - first_;
    if (!preedit_.isEmpty() && position > cursor_) index += static_cast<int>(preedit_.size());
    return std::clamp(index, 0, size);
}

QRect LineField::CharacterRect(int position) const {
    // Called before the range check because it brings shownLength_ up to date.
    const QTextLayout& layout = Shown();
    if (position < first_ || position >= first_ + shownLength_) return {};
    const QTextLine line = layout.lineAt(0);
    const qreal from = line.cursorToX(ShownIndex(position));
    const qreal to = line.cursorToX(ShownIndex(NextCharacter(position)));
    const QRect area = TextArea();
    // In right-to-left text the next edge lies to the left, so the smaller one is the left side. A
    // character without width still gets one pixel.
    const int left = area.left() + qRound(std::min(from, to));
    return QRect(left, area.top(), std::max(1, qRound(std::abs(to - from))), area.height());
}

// The way back from ShownIndex, for a point in the widget. With first_ 10, the cursor at 12 and
// three composed characters, layout index 7 gives 14, while a point within the composed text gives
// the cursor, 12.
int LineField::PositionAt(int x, QTextLine::CursorPosition at) const {
    const QTextLayout& layout = Shown();
    int position = layout.lineAt(0).xToCursor(x - TextArea().left(), at);
    if (!preedit_.isEmpty() && first_ + position > cursor_)
        position = std::max(cursor_ - first_, position - static_cast<int>(preedit_.size()));
    return std::clamp(first_ + position, 0, static_cast<int>(text_.size()));
}

// ---------------------------------------------------------------------------
// Edges of characters and words, looked for near the position only

int LineField::NextCharacter(int position) const {
    const int size = static_cast<int>(text_.size());
    if (position >= size) return size;
    const int end = std::min(size, position + Neighbourhood);
    // A letter and its combining accents, or a surrogate pair, form one grapheme and are stepped
    // over together.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + position, end - position);
    const qsizetype next = finder.toNextBoundary();
    // Without a boundary nearby the step ends at the edge of the searched stretch, so the cursor
    // still moves on.
    return next > 0 ? position + static_cast<int>(next) : end;
}

int LineField::PreviousCharacter(int position) const {
    if (position <= 0) return 0;
    const int start = std::max(0, position - Neighbourhood);
    // Searches only the text before the position, from its end backwards.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + start, position - start);
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? start + static_cast<int>(previous) : start;
}

int LineField::NextWord(int position) const {
    const int size = static_cast<int>(text_.size());
    const int end = std::min(size, position + Neighbourhood);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_.constData() + position, end - position);
    qsizetype next;
    // The end of a word is a boundary too, so the loop goes on to the start of the next: in "one
    // two", 0 passes 3 and stops at 4. With no further word it ends at the edge of the stretch.
    while ((next = finder.toNextBoundary()) > 0 && next < end - position)
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) break;
    return next > 0 ? position + static_cast<int>(next) : end;
}

int LineField::PreviousWord(int position) const {
    const int start = std::max(0, position - Neighbourhood);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_.constData() + start, position - start);
    finder.toEnd();
    qsizetype previous;
    // The same backwards: in "one two", 6 leads to 4, and 4 passes 3 and ends at 0. The start of
    // the stretch is accepted whether or not a word begins there.
    while ((previous = finder.toPreviousBoundary()) > 0)
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) break;
    return previous >= 0 ? start + static_cast<int>(previous) : start;
}

// ---------------------------------------------------------------------------
// Changes

void LineField::MoveTo(int position, bool select) {
    // Remembered before the move, so that a selection that vanishes is reported as well as one
    // that appears.
    const bool selected = hasSelectedText();
    cursor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    // With select the anchor stays behind, and the text between it and the cursor becomes the
    // selection.
    if (!select) anchor_ = cursor_;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, cursor_);
        QAccessible::updateAccessibility(&moved);
    }
    if (selected || hasSelectedText()) SelectionChanged();
    // Composed text is laid out at the cursor and has to move with it.
    if (!preedit_.isEmpty()) Invalidate();
    KeepCursorInView();
    RestartBlink();
    update();
}

// Only tells assistive tools; the selection itself is already set by the caller.
void LineField::SelectionChanged() {
    if (!QAccessible::isActive()) return;
    QAccessibleTextSelectionEvent selection(this, std::min(cursor_, anchor_), std::max(cursor_, anchor_));
    QAccessible::updateAccessibility(&selection);
}

void LineField::Replace(int from, int to, const QString& with, bool undoable) {
    // Taken before the text changes: the removed text and the old cursor and anchor are what Undo
    // needs to restore the selection too.
    Change change{from, text_.mid(from, to - from), with, cursor_, anchor_};
    // Nothing removed and nothing inserted leaves no history entry and no call of Edited, as for
    // Backspace at the start of the text.
    if (change.removed.isEmpty() && with.isEmpty()) return;
    text_.replace(from, to - from, with);
    cursor_ = anchor_ = from + static_cast<int>(with.size());
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent update(this, from, change.removed, with);
        QAccessible::updateAccessibility(&update);
    }
    if (undoable) {
        // A new edit discards what was undone: of five changes with two undone, done_ is 3, so the
        // last two go and the new one becomes the fourth.
        history_.resize(done_);
        // Moved away only now, because the accessibility event above still reads the removed text.
        history_.push_back(std::move(change));
        ++done_;
    }
    Invalidate();
    KeepCursorInView();
    RestartBlink();
    update();
    // Makes the input method ask again for the cursor and the text around it.
    updateMicroFocus();
    // Comes last, when text, cursor and history agree with each other.
    Edited();
}

void LineField::DeleteSelection() {
    if (hasSelectedText()) Replace(std::min(cursor_, anchor_), std::max(cursor_, anchor_), QString());
}

void LineField::Copy() const {
    if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

// Fills the selection clipboard, found on X11 for one, which a middle click pastes from. It is
// separate from the clipboard of Copy and Paste.
void LineField::ShareSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection()) clipboard->setText(selectedText(), QClipboard::Selection);
}

void LineField::Cut() {
    Copy();
    DeleteSelection();
}

void LineField::Paste() {
    const QString pasted = AsOneLine(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    // Inserting an empty text would delete the selection, so a clipboard without text changes
    // nothing.
    if (!pasted.isEmpty()) insert(pasted);
}

void LineField::Undo() {
    if (done_ == 0) return;
    // The entry stays in the history for Redo; only done_ goes back.
    const Change& change = history_[--done_];
    // Covers insertion, deletion and replacement alike: where "a" in "cat" became "u", the one
    // character at 1 is swapped back.
    text_.replace(change.position, change.inserted.size(), change.removed);
    cursor_ = change.cursorBefore;
    anchor_ = change.anchorBefore;
    Invalidate();
    KeepCursorInView();
    update();
    updateMicroFocus();
    Edited();
}

void LineField::Redo() {
    if (done_ >= history_.size()) return;
    // done_ counts the changes in force, so it is also the index of the change undone last.
    const Change& change = history_[done_++];
    text_.replace(change.position, change.removed.size(), change.inserted);
    // The cursor ends after the inserted text, where Replace had left it.
    cursor_ = anchor_ = change.position + static_cast<int>(change.inserted.size());
    Invalidate();
    KeepCursorInView();
    update();
    updateMicroFocus();
    Edited();
}

void LineField::RestartBlink() {
    // Shown at once, so the cursor does not vanish while it is being moved.
    cursorShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers one showing and one hiding, so 1000 ms toggles every 500. Below 2
    // there is no blinking and the cursor stays visible.
    if (hasFocus() && flash >= 2)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

// ---------------------------------------------------------------------------
// Events

void LineField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionFrame option = FrameOption(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = TextArea();
    painter.setClipRect(area);
    const QTextLayout& layout = Shown();
    const QFontMetrics metrics(font());
    // Centres the line, with an odd pixel going above it: a height of 20 and a font of 15 give 3.
    const QPointF origin(area.left(), area.top() + (area.height() - metrics.height() + 1) / 2);
    const QPalette::ColorGroup group = isEnabled() ? (hasFocus() ? QPalette::Active : QPalette::Inactive)
                                                   : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::Text));
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange range;
        range.start = ShownIndex(std::min(cursor_, anchor_));
        // Both ends are clamped to the laid out stretch, so a selection wholly outside it gets
        // length 0 and is left out below.
        range.length = ShownIndex(std::max(cursor_, anchor_)) - range.start;
        range.format.setBackground(palette().brush(group, QPalette::Highlight));
        range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        if (range.length > 0) selections.append(range);
    }
    layout.draw(&painter, origin, selections);
    const bool composing = !preedit_.isEmpty();
    // While composing, the cursor stands inside the composed text, or is hidden if the input
    // method set it to -1.
    if (hasFocus() && cursorShown_ && isEnabled() && (!composing || preeditCursor_ >= 0))
        layout.drawCursor(&painter, origin, ShownIndex(cursor_) + (composing ? preeditCursor_ : 0), 1);
}

bool LineField::event(QEvent* event) {
    // Keys the field edits with are its own, not shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // With Ctrl, Alt or Meta a letter is no typing, so the window's shortcuts and menu letters
        // keep working.
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (printable || key == QKeySequence::Copy || key == QKeySequence::Paste || key == QKeySequence::Cut ||
            key == QKeySequence::Undo || key == QKeySequence::Redo || key == QKeySequence::SelectAll ||
            key == QKeySequence::Delete || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Home ||
            key->key() == Qt::Key_End || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            // An accepted override makes Qt send the key here as a key press instead of triggering
            // a shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void LineField::keyPressEvent(QKeyEvent* event) {
    const int size = static_cast<int>(text_.size());
    // Left and Right without Shift close a selection at its edge instead of stepping: with 3 to 7
    // selected, Left goes to 3 and Right to 7.
    const int from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
    if (event == QKeySequence::SelectAll) selectAll();
    else if (event == QKeySequence::Copy) Copy();
    else if (event == QKeySequence::Cut) Cut();
    else if (event == QKeySequence::Paste) Paste();
    else if (event == QKeySequence::Undo) undo();
    else if (event == QKeySequence::Redo) Redo();
    else if (event == QKeySequence::MoveToNextChar) MoveTo(hasSelectedText() ? to : NextCharacter(cursor_), false);
    else if (event == QKeySequence::MoveToPreviousChar) MoveTo(hasSelectedText() ? from : PreviousCharacter(cursor_), false);
    else if (event == QKeySequence::SelectNextChar) MoveTo(NextCharacter(cursor_), true);
    else if (event == QKeySequence::SelectPreviousChar) MoveTo(PreviousCharacter(cursor_), true);
    else if (event == QKeySequence::MoveToNextWord) MoveTo(NextWord(cursor_), false);
    else if (event == QKeySequence::MoveToPreviousWord) MoveTo(PreviousWord(cursor_), false);
    else if (event == QKeySequence::SelectNextWord) MoveTo(NextWord(cursor_), true);
    else if (event == QKeySequence::SelectPreviousWord) MoveTo(PreviousWord(cursor_), true);
    else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock ||
             event == QKeySequence::MoveToStartOfDocument) MoveTo(0, false);
    else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock ||
             event == QKeySequence::MoveToEndOfDocument) MoveTo(size, false);
    else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock ||
             event == QKeySequence::SelectStartOfDocument) MoveTo(0, true);
    else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock ||
             event == QKeySequence::SelectEndOfDocument) MoveTo(size, true);
    else if (event == QKeySequence::DeleteStartOfWord) hasSelectedText() ? DeleteSelection() : Replace(PreviousWord(cursor_), cursor_, {});
    else if (event == QKeySequence::DeleteEndOfWord) hasSelectedText() ? DeleteSelection() : Replace(cursor_, NextWord(cursor_), {});
    else if (event == QKeySequence::Delete) hasSelectedText() ? DeleteSelection() : Replace(cursor_, NextCharacter(cursor_), {});
    else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        hasSelectedText() ? DeleteSelection() : Replace(PreviousCharacter(cursor_), cursor_, {});
    else {
        const QString typed = event->text();
        // A character beyond the basic plane arrives as a surrogate pair, whose first half alone
        // does not count as printable.
        const bool printable = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0).isSurrogate()) &&
                               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!printable) {
            // Enter, Escape and Tab go on to the window.
            event->ignore();
            return;
        }
        insert(typed);
    }
    // Covers selecting with the keyboard. For a typed capital letter, too, Shift is held, but then
    // nothing is selected and nothing is shared.
    if (event == QKeySequence::SelectAll || event->modifiers() & Qt::ShiftModifier) ShareSelection();
    event->accept();
}

void LineField::inputMethodEvent(QInputMethodEvent* event) {
    // The committed text goes in before the new composed text is taken over, since one event can
    // carry both.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0 && !hasSelectedText()) {
            const int size = static_cast<int>(text_.size());
            // The range counts from the cursor and is made the selection, which insert then
            // replaces: cursor 8, start -3 and length 3 select 5 to 8. An existing selection is
            // replaced instead.
            const int from = std::clamp(cursor_ + event->replacementStart(), 0, size);
            const int to = std::clamp(from + event->replacementLength(), 0, size);
            anchor_ = from;
            cursor_ = to;
        }
        // Otherwise the committed text would appear beside the composed text it came from.
        preedit_.clear();
        insert(event->commitString());
    }
    preedit_ = event->preeditString();
    // The cursor stands at the end of the composed text unless an attribute below says otherwise.
    preeditCursor_ = static_cast<int>(preedit_.size());
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            const int size = static_cast<int>(preedit_.size());
            // A length of 0 asks for a hidden cursor, kept as -1 for paintEvent.
            preeditCursor_ = attribute.length > 0 ? std::clamp(attribute.start, 0, size) : -1;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid()) preeditFormats_.append({attribute.start, attribute.length, format});
        }
    }
    Invalidate();
    KeepCursorInView();
    update();
    updateMicroFocus();
    event->accept();
}

QVariant LineField::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The input method gets at most 512 characters around the cursor, and positions count from
    // their start: with the cursor at 1000 the text starts at 744 and the cursor is reported as
    // 256.
    const int start = std::max(0, cursor_ - Neighbourhood);
    switch (query) {
        case Qt::ImEnabled: return isEnabled();
        case Qt::ImFont: return font();
        case Qt::ImCursorRectangle: {
            const QTextLayout& layout = Shown();
            const QRect area = TextArea();
            // Candidate windows follow this rectangle, so it goes along with the cursor inside the
            // composed text; a hidden cursor counts as its start.
            const int composed = preedit_.isEmpty() ? 0 : std::max(0, preeditCursor_);
            const int x = qRound(layout.lineAt(0).cursorToX(ShownIndex(cursor_) + composed));
            return QRect(area.left() + x, area.top(), 1, area.height());
        }
        case Qt::ImCursorPosition: return cursor_ - start;
        // The anchor may lie far outside the stretch and is then reported at its edge.
        case Qt::ImAnchorPosition: return std::clamp(anchor_ - start, 0, 2 * Neighbourhood);
        case Qt::ImSurroundingText: return text_.mid(start, 2 * Neighbourhood);
        case Qt::ImCurrentSelection: return selectedText();
        case Qt::ImMaximumTextLength: return QVariant();
        default: return QWidget::inputMethodQuery(query);
    }
}

void LineField::mousePressEvent(QMouseEvent* event) {
    const int x = qRound(event->position().x());
    const int moved = (event->position().toPoint() - tripleClickAt_).manhattanLength();
    // Qt has no triple click event: a press counts as the third click while the timer from the
    // double click runs and the pointer has hardly moved.
    const bool thirdClick = tripleClick_.isActive() && moved < QApplication::startDragDistance();
    if (event->button() == Qt::LeftButton && thirdClick) {
        selectAll();
    } else if (event->button() == Qt::LeftButton) {
        MoveTo(PositionAt(x), event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // This drops any selection first, so the text goes in at the pointer and does not replace
        // what was selected.
        MoveTo(PositionAt(x), false);
        const QString selection = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!selection.isEmpty()) insert(AsOneLine(selection));
    } else {
        QWidget::mousePressEvent(event);
    }
}

void LineField::mouseMoveEvent(QMouseEvent* event) {
    // The anchor stays where the press put it, so dragging stretches the selection from there.
    if (event->buttons() & Qt::LeftButton) MoveTo(PositionAt(qRound(event->position().x())), true);
}

void LineField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int position = PositionAt(qRound(event->position().x()));
    int end = NextWord(position);
    // Looks back from one character further on, or a double click on a first letter would take the
    // word before: in "one two", 4 leads back to 0 but 5 to 4.
    MoveTo(PreviousWord(std::min(end, position + 1)), false);
    // The word without the blank after it.
    while (end > position && text_.at(end - 1).isSpace()) --end;
    // The anchor is at the start of the word and the cursor at its end: position 1 in "one two"
    // selects 0 to 3.
    MoveTo(end, true);
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    tripleClickAt_ = event->position().toPoint();
}

void LineField::mouseReleaseEvent(QMouseEvent* event) {
    // Shared once on release rather than at each step of the drag.
    if (event->button() == Qt::LeftButton) ShareSelection();
}

void LineField::contextMenuEvent(QContextMenuEvent* event) {
    // The line edit's own menu, in the desktop's language.
    QMenu menu(this);
    const auto add = [&](const char* label, QKeySequence::StandardKey key, bool enabled, auto action) {
        // The labels must match those of Qt's own line edit letter for letter, or its translations
        // are not found.
        QString caption = QCoreApplication::translate("QLineEdit", label);
        const QKeySequence sequence(key);
        // Text after a tab is shown in the shortcut column; the key is not bound to the item.
        // Delete passes an unknown key and shows none.
        if (!sequence.isEmpty()) caption += QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText);
        QAction* item = menu.addAction(caption);
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, this, action);
    };
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    add("&Undo", QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add("&Redo", QKeySequence::Redo, done_ < history_.size(), [this] { Redo(); });
    menu.addSeparator();
    add("Cu&t", QKeySequence::Cut, hasSelectedText(), [this] { Cut(); });
    add("&Copy", QKeySequence::Copy, hasSelectedText(), [this] { Copy(); });
    add("&Paste", QKeySequence::Paste, clipboard && clipboard->hasText(), [this] { Paste(); });
    add("Delete", QKeySequence::UnknownKey, hasSelectedText(), [this] { DeleteSelection(); });
    menu.addSeparator();
    add("Select All", QKeySequence::SelectAll, !text_.isEmpty(), [this] { selectAll(); });
    // Returns only when the menu has closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void LineField::focusInEvent(QFocusEvent* event) {
    RestartBlink();
    update();
    QWidget::focusInEvent(event);
}

void LineField::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    update();
    QWidget::focusOutEvent(event);
}

void LineField::timerEvent(QTimerEvent* event) {
    // A basic timer repeats until stopped, so the first timeout ends the wait for a third click.
    if (event->timerId() == tripleClick_.timerId()) return tripleClick_.stop();
    if (event->timerId() != blink_.timerId()) return QWidget::timerEvent(event);
    cursorShown_ = !cursorShown_;
    update();
}

void LineField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Widths measured in the old font no longer hold, neither for the layout nor for what fits
        // beside the cursor.
        Invalidate();
        KeepCursorInView();
    }
    QWidget::changeEvent(event);
}

void LineField::resizeEvent(QResizeEvent* event) {
    // The width decides how many characters are laid out, so a wider field needs a longer stretch.
    Invalidate();
    KeepCursorInView();
    QWidget::resizeEvent(event);
}

}  // namespace vcl::qt
