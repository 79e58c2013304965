/*
 * Runs a one-line edit control as a window class of its own, with text, selection, scroll position
 * and undo history in a Field whose pointer sits in the window's extra bytes. LineFieldProc looks
 * the Field up for a message and passes it to a handler. Edits end in Changed and cursor moves in
 * Refresh, which scrolls the cursor into view, repaints and sets the caret. Positions count UTF-16
 * units. Pixel positions come from a cache of edges for the shown stretch, which must be marked
 * stale when the text, font, window size or first shown character changes.
 */
#include "vcl/win32/line_field.h"

#include "vcl/win32/clipboard_unicode.h"
#include "vcl/win32/edit_menu.h"
#include "vcl/win32/pasted_text.h"

#include "vcl/win_types.h"  // <windows.h> before the other system headers
#include <imm.h>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <vector>

namespace vcl::win32 {

namespace {

// Room left of and right of the text, as the edit control leaves it.
constexpr int Margin = 2;
// Characters measured past the room: none is narrower than a pixel that
// takes room at all.
constexpr int Extra = 16;

// One step of undo: at position, removed was replaced by inserted. Undoing it puts removed back
// over inserted and restores the cursor and anchor from before. A run of typing grows inserted in
// place, so the cursor and anchor stay those from before its first character.
struct Change {
    int position;
    std::wstring removed, inserted;
    int cursorBefore, anchorBefore;
    bool typed;
};

struct Field {
    HWND hwnd = nullptr;
    std::wstring text;
    // The end of the selection that moves, where the caret is; anchor is the end that stays. Equal
    // values mean no selection, and cursor may be the smaller one, so ranges are taken through
    // From and To.
    int cursor = 0;
    int anchor = 0;
    int first = 0;  // the first character shown
    HFONT font = nullptr;
    std::vector<Change> history;
    // Undo lowers this without erasing the entry; the next undoable Replace cuts the history back
    // to it before adding its own.
    std::size_t done = 0;  // changes in history that are in effect
    bool typing = false;   // typed characters go on one step of undo
    bool focused = false;
    bool dragging = false;
    wchar_t highSurrogate = 0;  // the first half of a typed pair
    // The shown stretch's right edges of its characters, from the text
    // area's left, measured when first needed.
    bool measured = false;
    std::vector<int> edges;

    int Size() const { return static_cast<int>(text.size()); }
    bool HasSelection() const { return cursor != anchor; }
    int From() const { return std::min(cursor, anchor); }
    int To() const { return std::max(cursor, anchor); }
    // Read from the window style on each call, so a style changed from outside counts at once and
    // there is no flag to keep in step.
    bool ReadOnly() const { return (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0; }
};

// Null before WM_NCCREATE has stored the pointer and after WM_NCDESTROY has cleared it, since
// Windows zeroes the extra bytes of a new window.
Field* FieldOf(HWND hwnd) {
    return reinterpret_cast<Field*>(GetWindowLongPtrW(hwnd, 0));
}

// Tells whether position would split a surrogate pair. It is false at 0 and at the text's end, so
// callers may pass either without checking the range first.
bool IsLow(const std::wstring& text, int position) {
    return position > 0 && position < static_cast<int>(text.size()) && IS_LOW_SURROGATE(text[position]);
}

// A device context with the field's font, for measuring.
class FontDc {
public:
    explicit FontDc(const Field& field) : hwnd_(field.hwnd), dc_(GetDC(field.hwnd)) {
        old_ = SelectObject(dc_, field.font ? field.font : GetStockObject(SYSTEM_FONT));
    }
    ~FontDc() {
        // The old font goes back in before the release: a font still selected into a context can't
        // be deleted by its owner.
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

int LineHeight(const Field& field) {
    FontDc dc(field);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    return metrics.tmHeight;
}

RECT TextArea(const Field& field) {
    RECT area;
    GetClientRect(field.hwnd, &area);
    area.left += Margin;
    // In a window narrower than both margins the area gets zero width rather than a right edge
    // left of its left one.
    area.right = std::max(area.left, area.right - Margin);
    return area;
}

int Room(const Field& field) {
    const RECT area = TextArea(field);
    // One pixel is held back for a caret after the last character: an area 100 wide gives a room
    // of 99, and a caret at x 99 is on its last column. The result is at least 1, even in a window
    // without width.
    return std::max(1, static_cast<int>(area.right - area.left) - 1);
}

// Right edges of the characters from..to, one per UTF-16 unit.
std::vector<int> Edges(const Field& field, int from, int to) {
    std::vector<int> edges(static_cast<std::size_t>(std::max(0, to - from)));
    if (edges.empty()) return edges;
    FontDc dc(field);
    SIZE size{};
    // With no pointer for the count that fits, the INT_MAX extent plays no part and the whole
    // range is measured. The values are running totals from the first character: widths 8, 6 and 8
    // give 8, 14 and 22.
    GetTextExtentExPointW(dc.Get(), field.text.data() + from, to - from, INT_MAX, nullptr, edges.data(), &size);
    return edges;
}

// Fills edges for the stretch that starts at first, unless they still hold. A room of 200 pixels
// measures at most 216 characters, plus one if the stretch would end inside a surrogate pair. The
// edges are relative to first, so whoever changes first must clear measured.
void Measure(Field& field) {
    if (field.measured) return;
    const int size = field.Size();
    int end = std::min(size, field.first + Room(field) + Extra);
    if (IsLow(field.text, end)) ++end;
    field.edges = Edges(field, field.first, end);
    field.measured = true;
}

// The end of the measured stretch, not of what is visible: it can lie some characters past the
// right side of the text area, where drawing is clipped.
int ShownEnd(Field& field) {
    Measure(field);
    return field.first + static_cast<int>(field.edges.size());
}

// Where position is, from the text area's left; positions past the shown
// stretch are at its right end.
int XOf(Field& field, int position) {
    Measure(field);
    // A position's left side is the right edge of the character before it, hence the index less
    // one: with first at 10, position 13 is at edges[2]. Position 10 and those before it are at 0.
    const int index = position - field.first;
    if (index <= 0) return 0;
    const int count = static_cast<int>(field.edges.size());
    return field.edges[static_cast<std::size_t>(std::min(index, count) - 1)];
}

// Finds the gap between characters nearest to x by comparing with each character's middle. With
// edges 8 and 16, an offset of 3 gives first, 5 gives first + 1 and 13 gives first + 2. A result
// inside a surrogate pair moves back to the pair's start.
int PositionAt(Field& field, int x) {
    Measure(field);
    const RECT area = TextArea(field);
    const int at = x - area.left;
    int left = 0;
    for (std::size_t i = 0; i < field.edges.size(); ++i) {
        const int right = field.edges[i];
        if (at < (left + right) / 2) {
            const int position = field.first + static_cast<int>(i);
            return IsLow(field.text, position) ? position - 1 : position;
        }
        left = right;
    }
    return ShownEnd(field);
}

// The width of from..to, or more than the room when it is longer than the
// room could show.
int Width(const Field& field, int from, int to) {
    // Keeps the cost bounded for long ranges: with a room of 200, a range of over 216 characters
    // is reported as 201 without being measured. Callers just compare the result with the room, so
    // the exact width doesn't matter there. It measures afresh and leaves the cached edges alone,
    // so it can be used while they are stale.
    if (to - from > Room(field) + Extra) return Room(field) + 1;
    const std::vector<int> edges = Edges(field, from, to);
    return edges.empty() ? 0 : edges.back();
}

// The first character from which the text up to end fits the room.
int FirstFor(const Field& field, int end) {
    // Works back from end over a bounded stretch, then drops characters from its left until the
    // rest fits. With a room of 50 and ten characters of 10 pixels, the stretch is 100 wide and 50
    // too wide; the loop stops at position 5, where the cut characters make up 50.
    const int room = Room(field);
    const int start = std::max(0, end - room - Extra);
    const std::vector<int> edges = Edges(field, start, end);
    const int over = edges.empty() ? 0 : edges.back() - room;
    if (over <= 0) return start;
    int position = start;
    while (position < end && (position == start ? 0 : edges[static_cast<std::size_t>(position - start - 1)]) < over)
        ++position;
    // The cut fell inside a surrogate pair; going forward drops the pair whole, where going back
    // could make the text too wide again.
    if (IsLow(field.text, position)) ++position;
    return position;
}

// Moves first as little as the cursor requires: down to the cursor when that is to the left, or up
// until the cursor fits at the right. Then, if the rest of the text leaves space, first moves
// back: ten characters of 10 pixels in a room of 50 with first at 8 go to first at 5. The cursor
// stays in view, because from there the text fits to its end.
void KeepCursorInView(Field& field) {
    const int before = field.first;
    const int size = field.Size();
    field.first = std::min(field.first, size);
    if (field.cursor < field.first)
        field.first = field.cursor;
    else if (Width(field, field.first, field.cursor) > Room(field))
        field.first = FirstFor(field, field.cursor);
    // No blank room to the right while text is hidden to the left.
    if (field.first > 0 && Width(field, field.first, size) < Room(field))
        field.first = std::min(field.first, FirstFor(field, size));
    // The edges are dropped just for a moved first; callers that changed the text, the font or the
    // size have to clear measured themselves.
    if (field.first != before) field.measured = false;
}

// The input method's windows go where the caret is.
void PlaceInputMethod(Field& field) {
    HIMC context = ImmGetContext(field.hwnd);
    if (!context) return;
    const RECT area = TextArea(field);
    // Client coordinates, taken from the cached edges, so the cursor must already have been
    // scrolled into view. The candidate list is put one line lower to leave the text being
    // composed uncovered.
    POINT caret{area.left + XOf(field, field.cursor), area.top};
    COMPOSITIONFORM composition{};
    composition.dwStyle = CFS_POINT;
    composition.ptCurrentPos = caret;
    ImmSetCompositionWindow(context, &composition);
    CANDIDATEFORM candidate{};
    candidate.dwStyle = CFS_CANDIDATEPOS;
    candidate.ptCurrentPos = POINT{caret.x, caret.y + LineHeight(field)};
    ImmSetCandidateWindow(context, &candidate);
    LOGFONTW font{};
    if (field.font && GetObjectW(field.font, sizeof font, &font)) ImmSetCompositionFontW(context, &font);
    ImmReleaseContext(field.hwnd, context);
}

// Makes the caret as high as a line of the current font, so a new font needs a new caret. The
// width stays 1 if the system setting can't be read. A new caret is hidden until ShowCaret, which
// is left to the caller.
void MakeCaret(const Field& field) {
    DWORD width = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
    CreateCaret(field.hwnd, nullptr, static_cast<int>(std::max<DWORD>(width, 1)), LineHeight(field));
}

void PlaceCaret(Field& field) {
    // A thread's windows share one caret. Without the focus it may belong to another window, and
    // setting its position here would move that one.
    if (!field.focused) return;
    const RECT area = TextArea(field);
    const bool shown = field.cursor >= field.first && field.cursor <= ShownEnd(field);
    // A cursor outside the measured stretch puts the caret at -100, out of sight, instead of at an
    // edge where no cursor is.
    SetCaretPos(shown ? area.left + XOf(field, field.cursor) : -100, area.top);
}

void Refresh(Field& field) {
    // First, because it can change which character is leftmost, and the caret's place is counted
    // from that one.
    KeepCursorInView(field);
    InvalidateRect(field.hwnd, nullptr, TRUE);
    PlaceCaret(field);
}

// SendMessageW returns after the parent has handled the code. The parent's handler can thus read
// or change this control in the middle of the caller, which must have its own state in order
// before calling.
void Notify(const Field& field, WORD code) {
    SendMessageW(GetParent(field.hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(field.hwnd), code),
                 reinterpret_cast<LPARAM>(field.hwnd));
}

void Changed(Field& field) {
    // Cleared before Refresh: KeepCursorInView clears it just when the view scrolls, and an edit
    // that leaves first in place would otherwise be drawn with the old widths.
    field.measured = false;
    Refresh(field);
    Notify(field, EN_UPDATE);
    Notify(field, EN_CHANGE);
}

// ---------------------------------------------------------------------------
// Edges of characters and words: a word is a run of characters that are
// not blanks, as the edit control's own rule has it.

int NextCharacter(const Field& field, int position) {
    if (position >= field.Size()) return field.Size();
    // Steps over a surrogate pair as one character: in a letter followed by a pair, position 1
    // goes to 3, and PreviousCharacter takes 3 back to 1.
    return IsLow(field.text, position + 1) ? position + 2 : position + 1;
}

int PreviousCharacter(const Field& field, int position) {
    if (position <= 0) return 0;
    return IsLow(field.text, position - 1) ? position - 2 : position - 1;
}

// Position must be below Size; the callers test the bounds before they ask.
bool Blank(const Field& field, int position) {
    return std::iswspace(field.text[static_cast<std::size_t>(position)]) != 0;
}

// The start of the next word.
int NextWord(const Field& field, int position) {
    // Skips the rest of the word, then the blanks after it. In "one  two", with two blanks, 1 goes
    // to 5 and 5 goes to 8, the end. PreviousWord skips in the reverse order: 7 goes to 5, and 5
    // goes to 0.
    const int size = field.Size();
    while (position < size && !Blank(field, position)) ++position;
    while (position < size && Blank(field, position)) ++position;
    return position;
}

// The start of this word or the one before.
int PreviousWord(const Field& field, int position) {
    while (position > 0 && Blank(field, position - 1)) --position;
    while (position > 0 && !Blank(field, position - 1)) --position;
    return position;
}

// ---------------------------------------------------------------------------
// Changes

void MoveTo(Field& field, int position, bool select) {
    field.cursor = std::clamp(position, 0, field.Size());
    // With select the anchor stays where it was, which is what extends or shrinks the selection.
    if (!select) field.anchor = field.cursor;
    // Typing after a move starts a new step of undo, even if the cursor has come back to the same
    // place.
    field.typing = false;
    Refresh(field);
}

void SetSelection(Field& field, int anchor, int cursor) {
    // Anchor and cursor are clamped separately and may come in either order; an anchor above the
    // cursor leaves the caret at the selection's left end.
    field.anchor = std::clamp(anchor, 0, field.Size());
    field.cursor = std::clamp(cursor, 0, field.Size());
    field.typing = false;
    Refresh(field);
}

// The path of edits from keys, clipboard and EM_REPLACESEL. It needs 0 <= from <= to <= Size. The
// cursor ends after the new text with nothing selected.
void Replace(Field& field, int from, int to, const std::wstring& with, bool undoable, bool typed = false) {
    // Recorded before the text is touched, while the removed characters and the old cursor and
    // anchor can still be read.
    Change change{from, field.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)), with,
                  field.cursor, field.anchor, typed};
    // Delete at the end and Backspace at the start come here with an empty range; they leave no
    // step of undo and send no EN_CHANGE.
    if (change.removed.empty() && with.empty()) return;
    field.text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), with);
    field.cursor = field.anchor = from + static_cast<int>(with.size());
    if (undoable) {
        // Drops the changes that were undone, which would no longer match the text after this
        // edit.
        field.history.resize(field.done);
        Change* last = field.history.empty() ? nullptr : &field.history.back();
        // Typed text joins the last step if the run is unbroken, nothing was selected and it
        // follows on directly. Typing "a" at 3 stores position 3 with "a"; "b" then comes at 4,
        // which is 3 + 1, and the step becomes "ab", undone in one go. Typing over a selection
        // starts a new step, which later characters can join.
        if (typed && field.typing && last && last->typed && change.removed.empty() &&
            last->position + static_cast<int>(last->inserted.size()) == from) {
            last->inserted += with;
        } else {
            field.history.push_back(std::move(change));
        }
        field.done = field.history.size();
    }
    // Set before Changed, whose notifications can run code that moves the cursor and so ends the
    // run.
    field.typing = typed;
    Changed(field);
}

void ReplaceSelection(Field& field, const std::wstring& with, bool typed = false) {
    Replace(field, field.From(), field.To(), with, true, typed);
}

void DeleteSelection(Field& field) {
    if (field.HasSelection()) ReplaceSelection(field, std::wstring());
}

bool Undo(Field& field) {
    if (field.done == 0) return false;
    // Goes back one change: if "ab" at 3 had replaced "xyz", the two characters at 3 are replaced
    // by "xyz" again. The entry stays in the history past done.
    const Change& change = field.history[--field.done];
    field.text.replace(static_cast<std::size_t>(change.position), change.inserted.size(), change.removed);
    field.cursor = std::clamp(change.cursorBefore, 0, field.Size());
    field.anchor = std::clamp(change.anchorBefore, 0, field.Size());
    field.typing = false;
    Changed(field);
    return true;
}

void Copy(const Field& field) {
    // With nothing selected it returns before EmptyClipboard, so what the clipboard held is kept.
    if (!field.HasSelection() || !OpenClipboard(field.hwnd)) return;
    EmptyClipboard();
    PutUnicodeClipboard(field.text.substr(static_cast<std::size_t>(field.From()),
                                          static_cast<std::size_t>(field.To() - field.From())));
    CloseClipboard();
}

void Paste(Field& field) {
    if (field.ReadOnly()) return;
    // Fetched before anything is removed: when there is no text to paste, the selection stays as
    // it is. A paste isn't marked as typed, so it is its own step of undo.
    const std::wstring pasted = AsOneLine(ClipboardText(field.hwnd));
    if (!pasted.empty()) ReplaceSelection(field, pasted);
}

// WM_CHAR brings a character outside the basic plane as two messages. The first half waits in the
// field and goes in together with the second, so the text isn't changed, drawn or recorded with
// half a pair. Another character arriving instead discards the waiting half.
void Typed(Field& field, wchar_t character) {
    if (field.ReadOnly()) return;
    if (IS_HIGH_SURROGATE(character)) {
        field.highSurrogate = character;
        return;
    }
    std::wstring typed;
    if (IS_LOW_SURROGATE(character) && field.highSurrogate) typed += field.highSurrogate;
    field.highSurrogate = 0;
    typed += character;
    ReplaceSelection(field, typed, true);
}

// ---------------------------------------------------------------------------
// Painting

void Paint(Field& field) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(field.hwnd, &paint);
    RECT client;
    GetClientRect(field.hwnd, &client);
    const bool enabled = IsWindowEnabled(field.hwnd) != FALSE;
    // The parent's colours, asked as the edit control asks them.
    const UINT ask = enabled && !field.ReadOnly() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(field.hwnd), ask, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(field.hwnd)));
    // The parent may answer without a brush; a system brush then fills in. Neither kind is deleted
    // here, as this window made neither.
    if (!brush) brush = GetSysColorBrush(ask == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE);
    FillRect(dc, &client, brush);
    // After the parent's message, so that the grey of a disabled field wins over a text colour the
    // parent has set.
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldFont = SelectObject(dc, field.font ? field.font : GetStockObject(SYSTEM_FONT));
    const RECT area = TextArea(field);
    const int end = ShownEnd(field);
    // Cuts a range to the measured stretch before drawing: with 100 to 316 measured, a selection
    // from 0 to 1000000 draws just those 216 characters. The box is also cut to the text area,
    // which clips the characters measured past its right side and keeps the margins free.
    const auto draw = [&](int from, int to, bool selected) {
        from = std::max(from, field.first);
        to = std::min(to, end);
        if (to <= from) return;
        RECT box{area.left + XOf(field, from), area.top, area.left + XOf(field, to), area.bottom};
        IntersectRect(&box, &box, &area);
        SetBkMode(dc, selected ? OPAQUE : TRANSPARENT);
        if (selected) {
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        ExtTextOutW(dc, area.left + XOf(field, from), area.top, ETO_CLIPPED | (selected ? ETO_OPAQUE : 0u), &box,
                    field.text.data() + from, static_cast<UINT>(to - from), nullptr);
    };
    // The selection shows while the field has the focus, as the edit
    // control's does without ES_NOHIDESEL.
    const bool keepsSelection = (GetWindowLongW(field.hwnd, GWL_STYLE) & ES_NOHIDESEL) != 0;
    const bool showSelection = field.HasSelection() && (field.focused || keepsSelection);
    if (showSelection) {
        // Drawing selected text changes the context's text colour, so the plain parts are drawn
        // first, in the parent's colour, and that colour is put back afterwards.
        const COLORREF text = GetTextColor(dc);
        draw(field.first, field.From(), false);
        draw(field.To(), end, false);
        draw(field.From(), field.To(), true);
        SetTextColor(dc, text);
    } else {
        draw(field.first, end, false);
    }
    SelectObject(dc, oldFont);
    EndPaint(field.hwnd, &paint);
}

// ---------------------------------------------------------------------------
// The standard menu

// The field is not touched once the menu is open: while it is, the
// program may give the control another window and destroy this one.
void ContextMenu(Field& field, LPARAM at) {
    HWND hwnd = field.hwnd;
    // Screen coordinates, read as signed: a monitor left of or above the main one gives negative
    // values.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    // The menu was asked for from the keyboard, which gives no point; it opens below the caret
    // instead.
    if (at == -1) {
        const RECT area = TextArea(field);
        point = POINT{area.left + XOf(field, field.cursor), area.bottom};
        ClientToScreen(hwnd, &point);
    }
    HMENU menu = StandardEditMenu();
    const bool writable = !field.ReadOnly();
    // The menu's ids are the numbers of the messages they stand for, which lets the chosen id be
    // sent as a message at the end.
    const auto enable = [menu](UINT id, bool on) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    // Asked of the window: undo may reach past this field's own history.
    enable(EM_UNDO, writable && SendMessageW(field.hwnd, EM_CANUNDO, 0, 0));
    enable(WM_CUT, writable && field.HasSelection());
    enable(WM_COPY, field.HasSelection());
    enable(WM_PASTE, writable && IsClipboardFormatAvailable(CF_UNICODETEXT));
    enable(WM_CLEAR, writable && field.HasSelection());
    // Selecting everything is offered just when there is text and some of it is still unselected.
    enable(EM_SETSEL, field.Size() > 0 && !(field.From() == 0 && field.To() == field.Size()));
    // Handlers of the focus change can run here, so the field's state was read for the menu
    // beforehand.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    // The window may have gone while the menu was open. The choice is sent to the window, not
    // carried out on the field, which also lets a window procedure put in front of this one see
    // it. A dismissed menu gives 0 and sends nothing.
    if (!IsWindow(hwnd)) return;
    if (chosen == EM_SETSEL)
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
    else if (chosen)
        SendMessageW(hwnd, chosen, 0, 0);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT KeyDown(Field& field, WPARAM key, LPARAM lParam) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case VK_UP:  // a line up or down: to the start or the end of the text's one line
        case VK_LEFT:
            // An arrow without Shift just closes a selection, at its left end here and its right
            // end below, without going a character further. Ctrl makes no difference in that case.
            if (field.HasSelection() && !shift)
                MoveTo(field, field.From(), false);
            else
                MoveTo(field, control ? PreviousWord(field, field.cursor) : PreviousCharacter(field, field.cursor),
                       shift);
            return 0;
        case VK_DOWN:
        case VK_RIGHT:
            if (field.HasSelection() && !shift)
                MoveTo(field, field.To(), false);
            else
                MoveTo(field, control ? NextWord(field, field.cursor) : NextCharacter(field, field.cursor), shift);
            return 0;
        case VK_HOME: MoveTo(field, 0, shift); return 0;
        case VK_END: MoveTo(field, field.Size(), shift); return 0;
        case VK_DELETE:
            if (field.ReadOnly()) return 0;
            // Clipboard keys are sent as messages to the window, so they take the same path as the
            // menu and as other programs' requests.
            if (shift) return SendMessageW(field.hwnd, WM_CUT, 0, 0);
            if (field.HasSelection())
                DeleteSelection(field);
            else
                Replace(field, field.cursor,
                        control ? NextWord(field, field.cursor) : NextCharacter(field, field.cursor), {}, true);
            return 0;
        case VK_INSERT:
            if (control) return SendMessageW(field.hwnd, WM_COPY, 0, 0);
            if (shift) return SendMessageW(field.hwnd, WM_PASTE, 0, 0);
            return 0;
        default: return DefWindowProcW(field.hwnd, WM_KEYDOWN, key, lParam);
    }
}

LRESULT Character(Field& field, WPARAM character) {
    switch (character) {
        case 0x01: SetSelection(field, 0, field.Size()); return 0;  // Ctrl+A
        case 0x03: return SendMessageW(field.hwnd, WM_COPY, 0, 0);   // Ctrl+C
        case 0x16: return SendMessageW(field.hwnd, WM_PASTE, 0, 0);  // Ctrl+V
        case 0x18: return SendMessageW(field.hwnd, WM_CUT, 0, 0);    // Ctrl+X
        case 0x1A: return SendMessageW(field.hwnd, WM_UNDO, 0, 0);   // Ctrl+Z
        case VK_BACK:
            if (field.ReadOnly()) return 0;
            if (field.HasSelection())
                DeleteSelection(field);
            else
                Replace(field, PreviousCharacter(field, field.cursor), field.cursor, {}, true);
            return 0;
        default:
            // Tab, Enter, Escape and the other control characters are the
            // window's.
            if (character < 0x20 || character == 0x7F) return 0;
            Typed(field, static_cast<wchar_t>(character));
            return 0;
    }
}

// The focus's handlers may change the control's window: the field is
// looked for again after it.
void LeftButtonDown(HWND hwnd, LPARAM at) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    Field* found = IsWindow(hwnd) ? FieldOf(hwnd) : nullptr;
    if (!found) return;
    Field& field = *found;
    // With Shift the old anchor stays and the selection reaches to the click; without it the click
    // sets the anchor for the drag.
    MoveTo(field, PositionAt(field, static_cast<short>(LOWORD(at))), GetKeyState(VK_SHIFT) < 0);
    SetCapture(field.hwnd);
    field.dragging = true;
}

// Held out at either side, the selection goes on at this pace, as the
// edit control's does.
constexpr UINT_PTR ScrollTimer = 1;
constexpr UINT ScrollEvery = 100;  // milliseconds

// Out at either side, the text comes in from there, a character at a
// time.
void DragTo(Field& field, int x, bool tick) {
    const RECT area = TextArea(field);
    // Left of the area this would give first, which is already in view, so the character before it
    // is taken to make the text scroll. At the right, a timer tick goes one character past the
    // cursor, while a plain mouse move takes the position found under the pointer.
    int position = PositionAt(field, x);
    if (x < area.left)
        position = PreviousCharacter(field, field.first);
    else if (x >= area.right && tick)
        position = NextCharacter(field, field.cursor);
    if (position != field.cursor) MoveTo(field, position, true);
    // The timer keeps the scrolling going while the pointer rests outside. Setting it again with
    // the same id replaces the running one, so there is one timer however often this is called.
    if (x < area.left || x >= area.right)
        SetTimer(field.hwnd, ScrollTimer, ScrollEvery, nullptr);
    else
        KillTimer(field.hwnd, ScrollTimer);
}

void MouseMove(Field& field, LPARAM at) {
    if (field.dragging) DragTo(field, static_cast<short>(LOWORD(at)), false);
}

void StopDragging(Field& field) {
    field.dragging = false;
    KillTimer(field.hwnd, ScrollTimer);
}

// The word under the point with the blanks after it, or a run of blanks.
void SelectWord(Field& field, LPARAM at) {
    const int position = PositionAt(field, static_cast<short>(LOWORD(at)));
    const int size = field.Size();
    if (size == 0) return;
    // A point after the last character counts as on it, as Blank needs a position inside the text.
    // In "one  two", with two blanks, a point on "one" selects 0 to 5 and a point on the first
    // blank selects 3 to 5.
    const int inside = std::min(position, size - 1);
    const bool blank = Blank(field, inside);
    int from = inside, to = inside;
    while (from > 0 && Blank(field, from - 1) == blank) --from;
    while (to < size && Blank(field, to) == blank) ++to;
    if (!blank)
        while (to < size && Blank(field, to)) ++to;
    SetSelection(field, from, to);
}

LRESULT GetSelection(const Field& field, WPARAM wParam, LPARAM lParam) {
    const auto start = static_cast<DWORD>(field.From()), end = static_cast<DWORD>(field.To());
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
    // The result has 16 bits for each end. If one is past 65535, say 70000, it is -1, and the
    // caller has to use the two pointers, which get the full values.
    return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
}

void SetText(Field& field, const wchar_t* text) {
    field.text = text ? text : L"";
    field.cursor = field.anchor = field.first = 0;
    // The recorded positions belong to the old text, so setting a new text can't be undone.
    field.history.clear();
    field.done = 0;
    field.typing = false;
    Changed(field);
}

LRESULT CALLBACK LineFieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Field* field = FieldOf(hwnd);
    if (msg == WM_NCCREATE) {
        // Stored before the default handling, so that messages sent from there on find the field.
        // Those that come before WM_NCCREATE find null and go to DefWindowProcW.
        field = new Field;
        field->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(field));
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    if (!field) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY:
            // The last message a window gets: the slot is cleared before the field is freed, so a
            // later lookup can't return the dead pointer.
            SetWindowLongPtrW(hwnd, 0, 0);
            delete field;
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case WM_PAINT: Paint(*field); return 0;
        // Paint fills the whole client area itself; erasing it before that would flicker.
        case WM_ERASEBKGND: return 1;
        // Asks the dialog manager for characters and arrow keys, and tells it that the control
        // takes EM_SETSEL. Tab is not claimed and goes on moving the focus.
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFONT:
            // The font stays the sender's: it isn't deleted here and has to outlive its use by the
            // field.
            field->font = reinterpret_cast<HFONT>(wParam);
            field->measured = false;
            if (field->focused) {
                DestroyCaret();
                MakeCaret(*field);
                ShowCaret(hwnd);
            }
            KeepCursorInView(*field);
            PlaceCaret(*field);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(field->font);
        case WM_SIZE:
            field->measured = false;
            Refresh(*field);
            return 0;
        case WM_ENABLE:
        case WM_STYLECHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_SETFOCUS:
            field->focused = true;
            MakeCaret(*field);
            PlaceCaret(*field);
            ShowCaret(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(*field, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            field->focused = false;
            field->typing = false;
            DestroyCaret();
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(*field, EN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN: return KeyDown(*field, wParam, lParam);
        case WM_CHAR: return Character(*field, wParam);
        case WM_LBUTTONDOWN: LeftButtonDown(hwnd, lParam); return 0;
        case WM_MOUSEMOVE: MouseMove(*field, lParam); return 0;
        case WM_LBUTTONUP:
            // ReleaseCapture brings WM_CAPTURECHANGED, which ends the drag. A capture lost in
            // another way ends it at the same place.
            if (field->dragging) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED: StopDragging(*field); return 0;
        case WM_TIMER: {
            if (wParam != ScrollTimer) return DefWindowProcW(hwnd, msg, wParam, lParam);
            // A timer message carries no position, so the pointer is asked for and turned into
            // client coordinates.
            POINT pointer;
            GetCursorPos(&pointer);
            ScreenToClient(hwnd, &pointer);
            if (field->dragging)
                DragTo(*field, pointer.x, true);
            else
                KillTimer(hwnd, ScrollTimer);
            return 0;
        }
        case WM_LBUTTONDBLCLK: SelectWord(*field, lParam); return 0;
        case WM_CONTEXTMENU: ContextMenu(*field, lParam); return 0;
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_COMPOSITION:
            PlaceInputMethod(*field);
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam) return 0;
            // One place is kept for the closing null: five characters into a buffer of four copy
            // three and return 3. A buffer of size 0 was turned away above, since wParam - 1 would
            // wrap round.
            const std::size_t count = std::min(field->text.size(), static_cast<std::size_t>(wParam - 1));
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            std::copy_n(field->text.data(), count, buffer);
            buffer[count] = L'\0';
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH: return field->Size();
        case WM_SETTEXT: SetText(*field, reinterpret_cast<const wchar_t*>(lParam)); return TRUE;
        case WM_COPY: Copy(*field); return 0;
        case WM_CUT:
            if (field->ReadOnly()) return 0;
            Copy(*field);
            DeleteSelection(*field);
            return 0;
        case WM_PASTE: Paste(*field); return 0;
        case WM_CLEAR:
            if (!field->ReadOnly()) DeleteSelection(*field);
            return 0;
        case WM_UNDO:
        case EM_UNDO: return Undo(*field);
        case EM_CANUNDO: return field->done > 0;
        case EM_EMPTYUNDOBUFFER:
            field->history.clear();
            field->done = 0;
            return 0;
        case EM_GETSEL: return GetSelection(*field, wParam, lParam);
        case EM_SETSEL: {
            // 0 and -1 select the whole text, a start of -1 drops the selection at the cursor, and
            // another negative start is clamped to 0. The start becomes the anchor and the end the
            // cursor, so 5 and 2 leave the caret at 2.
            const int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
            if (start == -1)
                SetSelection(*field, field->cursor, field->cursor);
            else
                SetSelection(*field, start, end < 0 ? field->Size() : end);
            return 0;
        }
        case EM_REPLACESEL: {
            if (field->ReadOnly()) return 0;
            const auto* with = reinterpret_cast<const wchar_t*>(lParam);
            Replace(*field, field->From(), field->To(), AsOneLine(with ? with : L""), wParam != 0);
            return 0;
        }
        case EM_LINELENGTH: return field->Size();
        case EM_GETLINECOUNT: return 1;
        case EM_LINEINDEX:
        case EM_LINEFROMCHAR: return 0;
        case EM_SCROLLCARET: Refresh(*field); return TRUE;
        // A limit is accepted but not kept; the answer to EM_GETLIMITTEXT is the same whatever was
        // set.
        case EM_SETLIMITTEXT: return 0;
        case EM_GETLIMITTEXT: return 0x7FFFFFFE;
        case EM_SETREADONLY: {
            const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
            SetWindowLongW(hwnd, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case EM_POSFROMCHAR: {
            const int position = static_cast<int>(wParam);
            // Positions outside the measured stretch have no known place and give -1; the one
            // right after its last character is still answered.
            if (position < field->first || position > ShownEnd(*field)) return -1;
            const RECT area = TextArea(*field);
            return MAKELRESULT(area.left + XOf(*field, position), area.top);
        }
        case EM_CHARFROMPOS: {
            const int position = PositionAt(*field, static_cast<short>(LOWORD(lParam)));
            // The low word holds the position, which is capped at 65535 to keep it from running
            // into the high word, the line number 0.
            return MAKELRESULT(std::min(position, 0xFFFF), 0);
        }
        default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void RegisterLineField() {
    // A local static is initialised once, even with several threads calling, so the class is
    // registered on the first field made and not again.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // Without this style Windows sends two plain button presses for a double click, and
        // SelectWord would not be reached.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &LineFieldProc;
        windowClass.cbWndExtra = sizeof(Field*);
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));  // IDC_IBEAM
        windowClass.lpszClassName = LineFieldClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

HWND CreateLineField(DWORD exStyle, DWORD style, HWND parent, HMENU id, std::wstring text) {
    RegisterLineField();
    HWND hwnd = CreateWindowExW(exStyle, LineFieldClassName, L"", style, 0, 0, 0, 0, parent, id,
                                GetModuleHandleW(nullptr), nullptr);
    // Put straight into the field, past SetText, so the parent gets no EN_CHANGE for the starting
    // text. If the window couldn't be made, the text is dropped and the caller gets null.
    if (Field* field = hwnd ? FieldOf(hwnd) : nullptr) field->text = std::move(text);
    return hwnd;
}

}  // namespace vcl::win32
