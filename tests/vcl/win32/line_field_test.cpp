// The edit control on Win32 past a few thousand characters: the long-text
// field takes the system edit control's place, keeps what the window had,
// and answers the user's keys, clicks, menu and input method with the
// messages the system makes of them.
#include <gtest/gtest.h>

#include "vcl/win_types.h"  // <windows.h> before the other system headers
#include <imm.h>

#include <string>

#include "tests/vcl/vcl_fixture.h"
#include "vcl/win32/control_impl.h"
#include "vcl/win32/line_field.h"

namespace vcl::test {
namespace {

// One repeat is 29 UTF-16 units, the surrogate pair counting as two, so the text has 8,700. The
// positions in these tests count the same units.
std::wstring Long() {
    std::wstring text;
    for (int i = 0; i < 300; ++i) text += L"\x30b5\x30a4\x30c8name\xff5e \xd83d\xde00 http://a.example/";
    return text;
}

// Tells which field is in place: "Edit" is the system's control, "TZarbelLineField" the long-text
// one.
std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::wstring WideText(HWND hwnd) {
    // One unit more than the length, for the terminating null that GetWindowTextW writes; the
    // resize below then cuts the string to the units really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// EN_CHANGE as the form gets it.
int changes = 0;
// The form's own procedure while CountChanges stands in front of it. It and the counter are
// global, so only one FieldForm may exist at a time.
WNDPROC formProc = nullptr;
LRESULT CALLBACK CountChanges(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A control's notification has its code in the high word of wParam. The message is passed on
    // after counting, so the form still handles it.
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++changes;
    return CallWindowProcW(formProc, hwnd, msg, wParam, lParam);
}

// An active form with two edits, the second one focused, whose notifications are counted while it
// lives. The edit's window is replaced as its text grows or shrinks, so Hwnd() has to be asked
// again after each change.
struct FieldForm {
    FormHolder form{NewForm()};
    TEdit* before = new TEdit(form.form);
    TEdit* edit = new TEdit(form.form);
    FieldForm() {
        before->SetParent(form.form);
        before->SetBounds(8, 8, 180, 20);
        edit->SetParent(form.form);
        edit->SetBounds(8, 40, 180, 20);
        edit->SetTabOrder(1);
        EXPECT_TRUE(ShowActive(form.form));
        edit->SetFocus();
        // Cleared, and the counting procedure put in, only after the setup, so that nothing from
        // building the form is counted.
        changes = 0;
        formProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            form->Impl().hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountChanges)));
    }
    // This body runs before the form member is destroyed, so the window still exists when it gets
    // its own procedure back.
    ~FieldForm() { SetWindowLongPtrW(form->Impl().hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(formProc)); }
    FieldForm(const FieldForm&) = delete;
    FieldForm& operator=(const FieldForm&) = delete;

    HWND Hwnd() const { return edit->Impl().hwnd; }
    // Sets the text on the window itself, going around the control.
    void Set(const std::wstring& text) const { SetWindowTextW(Hwnd(), text.c_str()); }
    std::wstring Text() const { return WideText(Hwnd()); }
    std::pair<DWORD, DWORD> Selection() const {
        DWORD start = 0, end = 0;
        // Asked for through the pointers, because the return value has only 16 bits for each end
        // of the selection.
        SendMessageW(Hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // As the system delivers a typed character, or the input method's.
    void Post(UINT msg, WPARAM wParam, LPARAM lParam = 1) const {
        // Posted, so that it comes through the message loop, which then runs until the effect can
        // be checked.
        PostMessageW(Hwnd(), msg, wParam, lParam);
        ProcessEvents();
    }
    POINT At(int position) const {
        // The answer packs two signed 16-bit coordinates; the casts to short keep a character
        // scrolled out at the left negative. The added 1 and 4 move the point from the character's
        // corner into it.
        const LRESULT at = SendMessageW(Hwnd(), EM_POSFROMCHAR, static_cast<WPARAM>(position), 0);
        return POINT{static_cast<short>(LOWORD(at)) + 1, static_cast<short>(HIWORD(at)) + 4};
    }
};

TEST(LineField, TakesTheEditControlsPlaceWithWhatItsWindowHad) {
    FieldForm f;
    // Disabled before the swap, so the new window has to take over this state as well.
    f.edit->SetEnabled(false);
    HWND shortField = f.Hwnd();
    ASSERT_EQ(ClassOf(shortField), "Edit");
    RECT place;
    GetWindowRect(shortField, &place);
    const auto font = SendMessageW(shortField, WM_GETFONT, 0, 0);
    const LONG_PTR style = GetWindowLongPtrW(shortField, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(shortField, GWL_EXSTYLE);

    // The program's long text goes straight into the long-text field.
    f.edit->SetUtf8Text(win32::Utf8OfWide(Long()));
    HWND longField = f.Hwnd();
    ASSERT_EQ(ClassOf(longField), "TZarbelLineField");
    EXPECT_TRUE(f.Text() == Long());
    // One notification for the new text; replacing the window adds none.
    EXPECT_EQ(changes, 1);
    RECT shown;
    GetWindowRect(longField, &shown);
    EXPECT_TRUE(EqualRect(&place, &shown));
    EXPECT_EQ(GetParent(longField), GetParent(shortField));
    EXPECT_EQ(GetDlgCtrlID(longField), GetDlgCtrlID(shortField));
    EXPECT_EQ(SendMessageW(longField, WM_GETFONT, 0, 0), font);
    EXPECT_EQ(GetWindowLongPtrW(longField, GWL_STYLE), style);
    EXPECT_EQ(GetWindowLongPtrW(longField, GWL_EXSTYLE), exStyle);
    EXPECT_FALSE(IsWindowEnabled(longField));
    // The new window leads back to the same control.
    EXPECT_EQ(win32::ImplOf(longField), &f.edit->Impl());
    // Right after the control that comes before it in the tab order.
    f.edit->SetEnabled(true);
    // A disabled window would be passed over in this search, which is why the edit is enabled
    // first.
    EXPECT_EQ(GetNextDlgTabItem(GetParent(longField), f.before->Impl().hwnd, FALSE), longField);

    f.edit->SetText("short");
    ASSERT_EQ(ClassOf(f.Hwnd()), "Edit");
    EXPECT_EQ(f.edit->Text(), "short");
    EXPECT_EQ(changes, 2);
    // The style was noted while the edit was disabled, so that bit is taken out before comparing.
    EXPECT_EQ(GetWindowLongPtrW(f.Hwnd(), GWL_STYLE), style & ~static_cast<LONG_PTR>(WS_DISABLED));

    // The user's paste too, with one change told.
    f.edit->SetFocus();
    testing::SetForeignClipboardText(win32::Utf8OfWide(Long()));
    testing::PressKey(f.edit, 'V', testing::WithControl);
    EXPECT_EQ(ClassOf(f.Hwnd()), "TZarbelLineField");
    // Only the pasted text is left, so it has gone in over the "short" that was there.
    EXPECT_TRUE(f.Text() == Long());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(GetFocus(), f.Hwnd());
}

TEST(LineField, TypedCharactersPairsAndTheInputMethodsTextGoInAndUndoTakesTheTypingBack) {
    FieldForm f;
    f.Set(Long());
    // The typing below is expected behind the long text, so the caret has to go to the end first.
    testing::PressKey(f.edit, VK_END);
    changes = 0;
    const struct {
        UINT msg;
        std::vector<wchar_t> characters;
        std::wstring end;
    } cases[] = {
        {WM_CHAR, {L'a', L'b'}, L"ab"},
        {WM_CHAR, {0xD83D, 0xDE00}, L"ab\xD83D\xDE00"},  // one character in two messages
        {WM_IME_CHAR, {0x65E5, 0x672C}, L"ab\xD83D\xDE00\x65E5\x672C"},
        {WM_CHAR, {VK_BACK}, L"ab\xD83D\xDE00\x65E5"},
        {WM_CHAR, {VK_BACK}, L"ab\xD83D\xDE00"},
        {WM_CHAR, {VK_BACK}, L"ab"},  // the pair goes as one
    };
    // The steps build on each other: each starts from the text the one before left, and its
    // expected end is the whole tail so far.
    for (const auto& step : cases) {
        for (const wchar_t character : step.characters) f.Post(step.msg, character);
        EXPECT_TRUE(f.Text() == Long() + step.end) << win32::Utf8OfWide(step.end);
    }
    // Two for a and b, one for the pair, since its first half alone changes nothing, two for the
    // input method's characters and three for the deletions.
    EXPECT_EQ(changes, 8);
    // Each deletion is a step; what was typed in a row is one.
    f.Post(WM_CHAR, 0x1A);  // Ctrl+Z
    EXPECT_TRUE(f.Text() == Long() + L"ab\xD83D\xDE00");
    // The two deletions left come back one at a time, the earlier character first.
    testing::PressKey(f.edit, 'Z', testing::WithControl);
    testing::PressKey(f.edit, 'Z', testing::WithControl);
    EXPECT_TRUE(f.Text() == Long() + L"ab\xD83D\xDE00\x65E5\x672C");
    // All the typing goes in this one step, the plain characters, the pair and the input method's
    // text together.
    testing::PressKey(f.edit, 'Z', testing::WithControl);
    EXPECT_TRUE(f.Text() == Long());
    EXPECT_EQ(ClassOf(f.Hwnd()), "TZarbelLineField");
}

TEST(LineField, CutCopyAndPasteKeysGoThroughTheClipboardOnOneLine) {
    FieldForm f;
    f.Set(Long() + L"cut me");
    testing::PressKey(f.edit, VK_END);
    // Six steps left from the end select exactly the six characters of "cut me".
    for (int i = 0; i < 6; ++i) testing::PressKey(f.edit, VK_LEFT, testing::WithShift);
    // Ctrl+Insert, Shift+Delete and Shift+Insert are the older keys for copy, cut and paste.
    testing::PressKey(f.edit, VK_INSERT, testing::WithControl);
    EXPECT_EQ(testing::ForeignClipboardText(), "cut me");
    testing::PressKey(f.edit, VK_DELETE, testing::WithShift);
    EXPECT_TRUE(f.Text() == Long());
    testing::SetForeignClipboardText("a\r\nb\nc\rd");
    testing::PressKey(f.edit, VK_INSERT, testing::WithShift);
    EXPECT_TRUE(f.Text() == Long() + L"a b c d");
    testing::PressKey(f.edit, 'X', testing::WithControl);  // nothing selected: nothing cut
    // Still with its line breaks: they became blanks in the field, not on the clipboard.
    EXPECT_EQ(testing::ForeignClipboardText(), "a\r\nb\nc\rd");
    testing::PressKey(f.edit, 'A', testing::WithControl);
    testing::PressKey(f.edit, 'C', testing::WithControl);
    EXPECT_TRUE(win32::Wide(testing::ForeignClipboardText()) == f.Text());
}

TEST(LineField, ClickDragAndDoubleClickPlaceTheCaretAndSelect) {
    FieldForm f;
    const std::wstring text = Long() + L" hello world";
    // One more than the long text's length, for the blank in front of "hello".
    const int hello = static_cast<int>(Long().size()) + 1;
    f.Set(text);
    // Scrolls the end into view, so that the points taken next lie inside the field.
    testing::PressKey(f.edit, VK_END);
    // The h, the e after it, and the w of "world", six on because "hello" and its blank come
    // before it.
    const POINT h = f.At(hello), e = f.At(hello + 1), w = f.At(hello + 6);
    ASSERT_GT(w.x, h.x);
    f.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(h.x, h.y));
    f.Post(WM_LBUTTONUP, 0, MAKELPARAM(h.x, h.y));
    EXPECT_EQ(f.Selection(), std::make_pair(DWORD(hello), DWORD(hello)));
    f.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(e.x, e.y));
    f.Post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(w.x, w.y));
    f.Post(WM_LBUTTONUP, 0, MAKELPARAM(w.x, w.y));
    // From before the e to before the w, which is "ello" and the blank.
    EXPECT_EQ(f.Selection(), std::make_pair(DWORD(hello + 1), DWORD(hello + 6)));
    // The word with the blank after it, as the edit control selects it.
    f.Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(e.x, e.y));
    EXPECT_EQ(f.Selection(), std::make_pair(DWORD(hello), DWORD(hello + 6)));

    // Held out at the left, the selection goes on into the hidden text.
    POINT out{-20, h.y};
    ClientToScreen(f.Hwnd(), &out);
    f.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w.x, w.y));
    // The real cursor is moved out as well as the message posted. The test posts no further moves,
    // yet the selection has to go on growing while the button is down.
    SetCursorPos(out.x, out.y);
    f.Post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, h.y));
    // Waits until the start is more than five characters to the left of "hello".
    EXPECT_TRUE(WaitFor([&] { return f.Selection().first + 5 < DWORD(hello); }));
    f.Post(WM_LBUTTONUP, 0, MAKELPARAM(-20, h.y));
    // The end where the drag began stays where it was.
    EXPECT_EQ(f.Selection().second, DWORD(hello + 6));
}

TEST(LineField, TheStandardMenuSelectsAllAndPastes) {
    FieldForm f;
    f.Set(Long());
    std::vector<std::string> captions;
    // The callback has to be set before the message that opens the menu; the key it returns
    // chooses the item by its access key.
    testing::WhileMenuOpens([&](const testing::OpenMenu* menu) -> WORD {
        if (menu) captions = menu->Captions;
        return 'A';
    });
    // A position of -1 is how the system reports a menu asked for from the keyboard.
    f.Post(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.Hwnd()), -1);
    ASSERT_TRUE(WaitFor([&] { return !captions.empty(); }));
    EXPECT_EQ(captions.size(), 8u);
    ASSERT_TRUE(WaitFor([&] { return f.Selection() == std::make_pair(DWORD(0), DWORD(Long().size())); }));

    testing::SetForeignClipboardText("pasted");
    captions.clear();
    testing::WhileMenuOpens([&](const testing::OpenMenu* menu) -> WORD {
        if (menu) captions = menu->Captions;
        return 'P';
    });
    f.Post(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.Hwnd()), -1);
    // Everything is still selected from the first menu, so the paste replaces the long text, and
    // the short result brings the system's control back.
    ASSERT_TRUE(WaitFor([&] { return f.edit->Utf8Text() == "pasted"; }));
    EXPECT_EQ(ClassOf(f.Hwnd()), "Edit");
}

TEST(LineField, ReadOnlyTakesNoEditsAndTheInputMethodsWindowFollowsTheCaret) {
    FieldForm f;
    f.Set(Long());
    SendMessageW(f.Hwnd(), EM_SETREADONLY, TRUE, 0);
    testing::PressKey(f.edit, VK_END);
    f.Post(WM_CHAR, L'x');
    testing::PressKey(f.edit, VK_BACK);
    EXPECT_TRUE(f.Text() == Long());
    SendMessageW(f.Hwnd(), EM_SETREADONLY, FALSE, 0);

    testing::PressKey(f.edit, VK_HOME);
    // The start of a composition is when the field places the input method's window, so it is
    // posted again after the caret has moved.
    f.Post(WM_IME_STARTCOMPOSITION, 0, 0);
    HIMC context = ImmGetContext(f.Hwnd());
    if (!context) GTEST_SKIP() << "no input method context";
    COMPOSITIONFORM home{};
    ImmGetCompositionWindow(context, &home);
    testing::PressKey(f.edit, VK_RIGHT);
    testing::PressKey(f.edit, VK_RIGHT);
    f.Post(WM_IME_STARTCOMPOSITION, 0, 0);
    COMPOSITIONFORM moved{};
    ImmGetCompositionWindow(context, &moved);
    ImmReleaseContext(f.Hwnd(), context);
    // At() adds 1 to reach into the character, which is taken off again to get the caret's place
    // before the third one.
    EXPECT_EQ(moved.ptCurrentPos.x, f.At(2).x - 1);
    EXPECT_GT(moved.ptCurrentPos.x, home.ptCurrentPos.x);
}

// The field's pixels in the colour, as the window shows them.
int PixelsOf(HWND hwnd, COLORREF colour) {
    // Paints what is still waiting to be drawn, so the pixels read below show the current state.
    UpdateWindow(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) count += GetPixel(dc, x, y) == colour;
    ReleaseDC(hwnd, dc);
    return count;
}

TEST(LineField, ShowsTheTextTheSelectionAndTheDisabledFaceAsTheEditControlDoes) {
    FieldForm f;
    // The same checks run on the system's control, with 60 dots, and on the long-text field, with
    // 8,760 characters.
    for (const std::wstring& text : {std::wstring(60, L'.'), Long() + std::wstring(60, L'.')}) {
        f.Set(text);
        const auto programs = f.Selection();
        EXPECT_EQ(programs.first, programs.second);
        EXPECT_EQ(programs.first == 0, true) << ClassOf(f.Hwnd());  // the text is shown from its start
        // From 0 to -1 selects the whole text; a start of -1, used below, takes the selection
        // away.
        SendMessageW(f.Hwnd(), EM_SETSEL, 0, -1);
        RECT client;
        GetClientRect(f.Hwnd(), &client);
        const int area = client.right * client.bottom;
        EXPECT_GT(PixelsOf(f.Hwnd(), GetSysColor(COLOR_HIGHLIGHT)), area / 2) << ClassOf(f.Hwnd());
        SendMessageW(f.Hwnd(), EM_SETSEL, static_cast<WPARAM>(-1), 0);
        EXPECT_EQ(PixelsOf(f.Hwnd(), GetSysColor(COLOR_HIGHLIGHT)), 0) << ClassOf(f.Hwnd());
        // More than 30 pixels are not in the background colour, so something of the text is drawn.
        EXPECT_LT(PixelsOf(f.Hwnd(), GetSysColor(COLOR_WINDOW)), area - 30) << ClassOf(f.Hwnd());  // the dots
        f.edit->SetEnabled(false);
        // A disabled field has another background, so not one pixel of the normal one may be left.
        EXPECT_EQ(PixelsOf(f.Hwnd(), GetSysColor(COLOR_WINDOW)), 0) << ClassOf(f.Hwnd());
        f.edit->SetEnabled(true);
        // Disabling takes the focus away, and an edit control without it hides its selection, so
        // the next text needs it back.
        f.edit->SetFocus();
    }
}

}  // namespace
}  // namespace vcl::test
