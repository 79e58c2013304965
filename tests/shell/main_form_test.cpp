/*
 * Puts the main form through its whole life without a person at the screen: filling its lists from
 * a folder, showing, proposing fields from the clipboard, adding entries, resetting, and living as
 * a tray icon. Files that a test needs are written before it calls Form(), and the checks then
 * read the controls, the recorded message boxes and the bytes left in zarbel.dat. AddTest starts
 * from a form that is ready to add, so its tests change one thing and press the button. Text is
 * compared as Shift-JIS bytes, except where a character has no such form and the UTF-8 accessors
 * are used.
 */
#include <cstring>

#include "core/data_file_header.h"
#include "core/entry_writer.h"
#include "core/unicode_text.h"
#include "tests/shell/shell_fixture.h"

namespace zarbel::shell::test {
namespace {

constexpr const char* kDefaultTitle = "\x83G\x83\x89\x81[";  // エラー

TEST_F(MainFormTest, ListsComeFromTheFolderWithTheirDefaultsChosen) {
    for (const char* name : {"a.dat", "Zarbel.dat", "QUELMAR.DAT", "news.tpl", "Default.tpl"}) WriteBytes(Path(name), "");
    auto& form = Form();
    EXPECT_EQ(form.WorkFolder, fs::current_path().string());
    EXPECT_EQ(form.ComboBox1->Items()->Count(), 3);
    EXPECT_EQ(form.ComboBox1->Text(), "Zarbel.dat");
    EXPECT_EQ(form.ComboBox2->Items()->Count(), 2);
    EXPECT_EQ(form.ComboBox2->Text(), "Default.tpl");
    EXPECT_TRUE(form.RadioButton1->Checked());
    EXPECT_FALSE(form.RadioButton2->Checked());
}

// An index of -1 means that nothing is selected. The failure cases further down set it by hand to
// stand for a file that cannot be opened.
TEST_F(MainFormTest, EmptyFolderGivesEmptyListsWithoutSelection) {
    auto& form = Form();
    form.Show();
    EXPECT_EQ(form.ComboBox1->Items()->Count(), 0);
    EXPECT_EQ(form.ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(form.ComboBox2->ItemIndex(), -1);
    EXPECT_TRUE(boxes.calls.empty());
}

// The form is made with new because the observer has to be in place before the constructor adds
// the icon, and because the test must destroy the form itself to see the removal.
TEST_F(MainFormTest, IconRecordIsFilledOnceAndRemovedWithTheWindow) {
    std::vector<std::pair<vcl::DWORD, vcl::NOTIFYICONDATA>> calls;
    vcl::testing::SetNotifyIconObserver(
        [&](vcl::DWORD message, const vcl::NOTIFYICONDATA& data) { calls.emplace_back(message, data); });
    auto* form = new TfrmCreatefromClipBoard(vcl::Application);
    // Copied, because the checks after Free() still need the handle and the bytes once the form is
    // gone.
    const vcl::NOTIFYICONDATA record = form->IconData;
#ifdef _WIN64
    // Size 4, padding 4, window 8, three 4-byte fields, padding 4, icon 8 and a 64-byte tip: 40 +
    // 64 = 104.
    EXPECT_EQ(record.cbSize, 104u);  // the first version's record with 64-bit handles
#else
    // With 4-byte handles there is no padding: six fields of 4 bytes and the tip give 24 + 64 =
    // 88.
    EXPECT_EQ(record.cbSize, 88u);
#endif
    EXPECT_EQ(record.hWnd, form->Handle());
    EXPECT_EQ(record.uID, 1u);
    // 7 is NIF_MESSAGE (1), NIF_ICON (2) and NIF_TIP (4) together: the callback message, the icon
    // and the tip are all valid in the record.
    EXPECT_EQ(record.uFlags, 7u);
    // 1025 is WM_USER (1024) + 1, in the range Windows leaves to a window's own messages.
    EXPECT_EQ(record.uCallbackMessage, 1025u);
    EXPECT_EQ(record.hIcon, vcl::Application->Icon());
    EXPECT_STREQ(record.szTip, "zaRbel!");
    EXPECT_EQ(vcl::testing::NotifyIconTip(record.hWnd, 1), "zaRbel!");
    form->Free();
    // The observer holds a reference to the local vector, so it is taken out before the vector
    // goes.
    vcl::testing::SetNotifyIconObserver({});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, NIM_ADD);
    EXPECT_EQ(calls[1].first, NIM_DELETE);
    // Comparing bytes covers the rest of the tip after its terminator too, so the removal has to
    // send the record just as it was filled for the add.
    EXPECT_EQ(std::memcmp(&calls[1].second, &record, sizeof record), 0);
    EXPECT_FALSE(vcl::testing::NotifyIconTip(record.hWnd, 1));
}

TEST_F(MainFormTest, TabVisitsTheControlsInTheirOrderAndOnlyButtonsHaveHints) {
    auto& form = Form();
    std::vector<std::string> chain;
    for (auto* control : form.TabChain()) chain.push_back(control->Name());
    EXPECT_EQ(chain, (std::vector<std::string>{"ComboBox1", "Edit1", "Edit2", "Button2", "Button3", "Button1",
                                               "ComboBox2", "RadioButton1", "Edit3", "Edit4"}));
    form.RadioButton2->SetChecked(true);
    // A radio group is a single tab stop, held by its checked button. Position 7, counted from 0,
    // therefore passes from RadioButton1 to RadioButton2 while the rest of the chain stays.
    EXPECT_EQ(form.TabChain()[7]->Name(), "RadioButton2");

    std::vector<std::string> hinted;
    // Components also include things that are not controls, such as the popup menu, and the cast
    // passes over them. The names come in component order, which is not the tab order.
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<vcl::TControl*>(form.Components(i)))
            if (!control->ShownToolTip().empty()) hinted.push_back(control->Name());
    EXPECT_EQ(hinted, (std::vector<std::string>{"Button2", "Button3", "Button1"}));
    // The hint is held in Shift-JIS, and the next check reads the same words back from the system
    // in UTF-8.
    EXPECT_EQ(form.Button3->ShownToolTip(), "zaRbel! \x82\xF0\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7");
    EXPECT_EQ(vcl::testing::NativeToolTip(form.Button3), "zaRbel! を終了します");  // as the system shows it
    // The default button is the one Enter presses from an edit field, which a later test relies
    // on.
    EXPECT_TRUE(form.Button2->Default());
    EXPECT_FALSE(form.Button1->Default());
}

// Each line of the record gives a name, then left, top, width and height measured from the parent.
// ComboBox2 at 24 37 lies inside GroupBox2 at 16 200, so a control moved to another parent needs
// new numbers even if it looks unmoved.
TEST_F(MainFormTest, ControlsStandWhereTheLayoutPutsThemInTheirParents) {
    auto& form = Form();
    form.Show();
    EXPECT_EQ(vcl::testing::LayoutRecord(form),
              "form 282 360\n"
              "StaticText3 16 152 130 16\nComboBox1 24 168 249 20\nButton2 120 328 73 25\nButton3 200 328 73 25\n"
              "GroupBox1 8 8 265 129\nStaticText1 8 24 76 16\nEdit1 8 40 241 20\nEdit2 8 85 241 20\n"
              "StaticText2 8 68 150 16\nButton1 24 328 73 25\nGroupBox2 16 200 257 121\nComboBox2 24 37 217 20\n"
              "RadioButton1 8 16 169 17\nRadioButton2 8 64 153 17\nEdit3 24 85 97 20\nEdit4 144 85 97 20\n"
              "StaticText4 128 88 16 16\n");
    EXPECT_EQ(form.Edit1->Parent(), form.GroupBox1);
    EXPECT_EQ(form.ComboBox2->Parent(), form.GroupBox2);
    // Counted from 0: the start item, the separator, then the exit item.
    EXPECT_EQ(form.PopupMenu1->Items(2), form.mnuExit1);
}

// One showing of the form: the clipboard before it and the two fields expected after it. An empty
// optional stands for a clipboard without text, and the name only labels a failed check.
struct ShowCase {
    const char* name;
    std::optional<std::string> clipboard;
    std::string url;
    std::string siteName;
};

TEST_F(MainFormTest, ShowingProposesFromTheClipboardOrKeepsTheFields) {
    const ShowCase cases[] = {
        {"proposal", "see http://a/", "see http://a/", "see http---a-"},
        {"trimmed", "  http://a/b?c=d\r\n", "http://a/b?c=d", "http---a-b-c=d"},
        {"no marker", "HTTP://A/", "kept url", "kept name"},
        {"no text", std::nullopt, "kept url", "kept name"},
    };
    auto& form = Form();
    for (const auto& c : cases) {
        // Only the change from hidden to shown reads the clipboard, so each round has to hide the
        // form first and let the pending events run.
        form.Hide();
        vcl::test::ProcessEvents();
        form.Edit1->SetText("kept name");
        form.Edit2->SetText("kept url");
        if (c.clipboard) vcl::Clipboard()->SetAsText(*c.clipboard);
        else vcl::Clipboard()->Clear();
        ASSERT_TRUE(vcl::test::ShowActive(&form)) << c.name;
        EXPECT_EQ(form.Edit2->Text(), c.url) << c.name;
        EXPECT_EQ(form.Edit1->Text(), c.siteName) << c.name;
        EXPECT_TRUE(form.Edit1->Focused()) << c.name;
        // The whole name is selected, so typing at once replaces the proposal.
        EXPECT_EQ(form.Edit1->SelText(), c.siteName) << c.name;
    }
    // Shown already: the clipboard is not read again.
    vcl::Clipboard()->SetAsText("http://other/");
    form.Show();
    EXPECT_EQ(form.Edit2->Text(), "kept url");
}

// Where the system hands the clipboard over only to the focused window, it
// comes after the show, as WM_CLIPBOARDUPDATE.
TEST_F(MainFormTest, ClipboardComingAfterTheShowProposesUnlessTheUserTyped) {
    auto& form = Form();
    // The first round leaves the fields alone, and the other two type into one field each.
    for (vcl::TEdit* typedIn : {static_cast<vcl::TEdit*>(nullptr), form.Edit1, form.Edit2}) {
        const std::string name = typedIn ? typedIn->Name() : "nothing";
        form.Hide();
        vcl::test::ProcessEvents();
        // With an empty clipboard the show itself proposes nothing, so whatever appears later can
        // only come from the message.
        vcl::Clipboard()->Clear();
        form.Edit1->SetText("kept name");
        form.Edit2->SetText("kept url");
        ASSERT_TRUE(vcl::test::ShowActive(&form)) << name;
        if (typedIn) {
            typedIn->SetFocus();
            // The key without Shift types a small x. The field then holds nothing else, so the old
            // text was selected when the key came.
            vcl::testing::PressKey(typedIn, 'X');
        }
        form.Edit1->SetFocus();
        vcl::Clipboard()->SetAsText("http://late/");
        // The message is handed straight to the form, so the check does not wait for the system to
        // announce the change.
        form.Perform(WM_CLIPBOARDUPDATE, 0, 0);
        if (typedIn) {
            // Typing in either field holds back the proposal for both: the typed field keeps its
            // "x" and the other its old text.
            EXPECT_EQ(form.Edit1->Text(), typedIn == form.Edit1 ? "x" : "kept name") << name;
            EXPECT_EQ(form.Edit2->Text(), typedIn == form.Edit2 ? "x" : "kept url") << name;
            continue;
        }
        EXPECT_EQ(form.Edit2->Text(), "http://late/");
        EXPECT_EQ(form.Edit1->SelText(), "http---late-");
        // Still untouched, a later one proposes again.
        vcl::Clipboard()->SetAsText("http://later/");
        // Fields filled by a proposal do not count as typed in, or this second text would be
        // refused.
        form.Perform(WM_CLIPBOARDUPDATE, 0, 0);
        EXPECT_EQ(form.Edit2->Text(), "http://later/");
    }
}

// A CR LF pair becomes one blank, and so does a lone CR or LF, which keeps each field to one line.
// The accented letter and the emoji have no Shift-JIS form, so the fields are read back in UTF-8.
TEST_F(MainFormTest, FieldsShowLineBreaksAsBlanksAndCharactersWithoutAFormAsThemselves) {
    const ShowCase cases[] = {
        {"line breaks", "Example page\r\nhttp://b.example/\rx\ny", "Example page http://b.example/ x y",
         "Example page http---b.example- x y"},
        {"no form", "http://example.com/caf\xC3\xA9/\xF0\x9F\x98\x80", "http://example.com/caf\xC3\xA9/\xF0\x9F\x98\x80",
         "http---example.com-caf\xC3\xA9-\xF0\x9F\x98\x80"},
    };
    auto& form = Form();
    for (const auto& c : cases) {
        form.Hide();
        vcl::test::ProcessEvents();
        // Each case here must hold a text, as the optional is read without a check.
        vcl::testing::SetForeignClipboardText(*c.clipboard);
        ASSERT_TRUE(vcl::test::ShowActive(&form)) << c.name;
        EXPECT_EQ(form.Edit2->Utf8Text(), c.url) << c.name;
        EXPECT_EQ(form.Edit1->Utf8Text(), c.siteName) << c.name;
        EXPECT_EQ(vcl::testing::NativeText(form.Edit1), c.siteName) << c.name;
    }
}

// Leaves the form shown, in template mode, with a complete entry ready to add. A test that changes
// nothing gets a successful add from one click on Button2.
class AddTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        WriteBytes(Path("default.tpl"), kTemplate);
        // Six lines, one fewer than an entry needs, for the case of a template that is too short.
        WriteBytes(Path("short.tpl"), "1\n2\n3\n4\n5\n6\n");
        WriteBytes(Path("zarbel.dat"), kHeader);
        auto& form = Form();
        form.Show();
        // Filled after Show(), because showing may write a clipboard proposal over both fields.
        form.Edit1->SetText("site");
        form.Edit2->SetText("http://a/");
        form.Edit3->SetText("<b>");
        form.Edit4->SetText("</b>");
        // Chosen by name, since the list also holds short.tpl.
        form.ComboBox2->SetItemIndex(form.ComboBox2->Items()->IndexOf("default.tpl"));
    }
};

// The site name and the URL take the second and third lines of the entry, lines four to seven come
// from the template, and each line ends in CR LF. The entry goes after the bytes already in the
// data file.
TEST_F(AddTest, AddedEntryHidesTheWindowAndTheTaskbarEntryWithNoMessage) {
    auto& form = Form();
    form.Button2->Click();
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_FALSE(form.Showing());
    // The application's own window carries the taskbar entry, so it has to be hidden along with
    // the form.
    EXPECT_FALSE(vcl::IsWindowVisible(vcl::Application->Handle()));
    EXPECT_EQ(ReadBytes(Path("zarbel.dat")),
              kHeader + "[site]\r\nsite\r\nhttp://a/\r\nline4\r\nline5\r\nline6\r\nline7\r\n[end]\r\n");
    EXPECT_EQ(form.Edit1->Text(), "site");  // the fields stay for the next showing
}

// Edit3 goes in as line five and Edit4 as line seven, while lines four and six still come from a
// template. They read "line4" and "line6", which short.tpl does not contain, so the selected
// template was not the source.
TEST_F(AddTest, RangeModeTakesTheMarkersInPlaceOfLinesFiveAndSeven) {
    auto& form = Form();
    form.RadioButton2->SetChecked(true);
    form.ComboBox2->SetItemIndex(form.ComboBox2->Items()->IndexOf("short.tpl"));  // ignored in this mode
    form.Button2->Click();
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(ReadBytes(Path("zarbel.dat")),
              kHeader + "[site]\r\nsite\r\nhttp://a/\r\nline4\r\n<b>\r\nline6\r\n</b>\r\n[end]\r\n");
}

TEST_F(AddTest, EachFailureShowsItsMessageUnderTheDefaultTitleAndChangesNothing) {
    // One way to fail: arrange spoils a single part of an otherwise complete entry, so that just
    // one message can apply. A site name of blanks counts as missing.
    struct Case {
        EntryResult result;
        std::function<void(TfrmCreatefromClipBoard&)> arrange;
    };
    const Case cases[] = {
        {EntryResult::ForbiddenCharInSiteName, [](auto& f) { f.Edit1->SetText("a/b"); }},
        {EntryResult::SiteNameMissing, [](auto& f) { f.Edit1->SetText("   "); }},
        {EntryResult::UrlMissing, [](auto& f) { f.Edit2->SetText(""); }},
        {EntryResult::TemplateNotOpened, [](auto& f) { f.ComboBox2->SetItemIndex(-1); }},
        {EntryResult::DataFileNotOpened, [](auto& f) { f.ComboBox1->SetItemIndex(-1); }},
        {EntryResult::TemplateTooShort,
         [](auto& f) { f.ComboBox2->SetItemIndex(f.ComboBox2->Items()->IndexOf("short.tpl")); }},
    };
    auto& form = Form();
    for (const auto& c : cases) {
        // A failed add leaves the form as it was, so each round first puts back what the one
        // before it spoiled.
        form.Edit1->SetText("site");
        form.Edit2->SetText("http://a/");
        form.ComboBox1->SetItemIndex(0);
        form.ComboBox2->SetItemIndex(form.ComboBox2->Items()->IndexOf("default.tpl"));
        c.arrange(form);
        // Read after arrange, so the checks below compare with the spoiled state: the click must
        // neither correct nor clear anything.
        const std::string name = form.Edit1->Text(), url = form.Edit2->Text();
        const int data = form.ComboBox1->ItemIndex(), tpl = form.ComboBox2->ItemIndex();
        boxes.calls.clear();

        form.Button2->Click();

        const std::string expected(EntryResultMessage(c.result));
        ASSERT_EQ(boxes.calls.size(), 1u) << expected;
        EXPECT_EQ(boxes.calls[0].Text, expected);
        EXPECT_EQ(boxes.calls[0].Caption, kDefaultTitle);
        EXPECT_EQ(boxes.calls[0].Flags, MB_OK);
        EXPECT_EQ(boxes.calls[0].Owner, vcl::Application->Handle());
        EXPECT_TRUE(form.Showing()) << expected;
        EXPECT_EQ(form.Edit1->Text(), name);
        EXPECT_EQ(form.Edit2->Text(), url);
        EXPECT_EQ(form.ComboBox1->ItemIndex(), data);
        EXPECT_EQ(form.ComboBox2->ItemIndex(), tpl);
        // The header alone is left, so a refused entry has not been written even in part.
        EXPECT_EQ(ReadBytes(Path("zarbel.dat")), kHeader) << expected;
    }
}

// An entry is made of lines, so a break inside a field would push the later ones out of place. The
// proposal has already turned it into a blank, and the name and the URL take one line each.
TEST_F(AddTest, AProposalWithALineBreakIsAddedAsShown) {
    auto& form = Form();
    form.Hide();
    vcl::test::ProcessEvents();
    vcl::testing::SetForeignClipboardText("Example page\nhttp://b.example/");
    ASSERT_TRUE(vcl::test::ShowActive(&form));
    form.Button2->Click();
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(ReadBytes(Path("zarbel.dat")), kHeader + "[site]\r\nExample page http---b.example-\r\n"
                                                       "Example page http://b.example/\r\n"
                                                       "line4\r\nline5\r\nline6\r\nline7\r\n[end]\r\n");
}

// The message quotes the character in Japanese brackets, followed by its code point. The emoji is
// four bytes in UTF-8 but is named as one character, U+1F600.
TEST_F(AddTest, AFieldWithACharacterWithoutAFormIsRefusedByName) {
    struct Case {
        const char* name;
        std::function<void(TfrmCreatefromClipBoard&)> arrange;
        std::string named;  // in the message, between its words
    };
    // Shift-JISで表せない文字 ... は使えません.
    const std::string words = "Shift-JIS\xE3\x81\xA7\xE8\xA1\xA8\xE3\x81\x9B\xE3\x81\xAA\xE3\x81\x84\xE6\x96\x87\xE5\xAD\x97";
    const std::string end = "\xE3\x81\xAF\xE4\xBD\xBF\xE3\x81\x88\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93.";
    const Case cases[] = {
        {"typed site name", [](auto& f) { vcl::testing::TypeNativeText(f.Edit1, "Caf\xC3\xA9"); },
         "\xE3\x80\x8C\xC3\xA9\xE3\x80\x8D(U+00E9)"},
        {"url", [](auto& f) { f.Edit2->SetUtf8Text("http://a/\xF0\x9F\x98\x80"); },
         "\xE3\x80\x8C\xF0\x9F\x98\x80\xE3\x80\x8D(U+1F600)"},
        {"start marker in range mode",
         [](auto& f) {
             // The markers go into the entry in range mode, so only there can one of them be
             // refused.
             f.RadioButton2->SetChecked(true);
             f.Edit3->SetUtf8Text("<\xC3\xA9>");
         },
         "\xE3\x80\x8C\xC3\xA9\xE3\x80\x8D(U+00E9)"},
    };
    auto& form = Form();
    for (const auto& c : cases) {
        form.Edit1->SetText("site");
        form.Edit2->SetText("http://a/");
        // Back to template mode, so that a case which needs range mode has to ask for it.
        form.RadioButton1->SetChecked(true);
        c.arrange(form);
        boxes.calls.clear();
        form.Button2->Click();
        ASSERT_EQ(boxes.calls.size(), 1u) << c.name;
        EXPECT_EQ(boxes.calls[0].Text, words + c.named + end) << c.name;
        // The message carries the very character that Shift-JIS lacks, so it has to go out as
        // UTF-8.
        EXPECT_TRUE(boxes.calls[0].Utf8) << c.name;
        EXPECT_EQ(boxes.calls[0].Caption, kDefaultTitle);
        EXPECT_TRUE(form.Showing()) << c.name;
        EXPECT_EQ(ReadBytes(Path("zarbel.dat")), kHeader) << c.name;
    }
    // The markers are not looked at in template mode.
    form.RadioButton1->SetChecked(true);
    form.Edit1->SetText("site");
    form.Edit2->SetText("http://a/");
    form.Edit3->SetUtf8Text("\xC3\xA9");
    boxes.calls.clear();
    form.Button2->Click();
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(AddTest, EnterInTheUrlFieldPressesTheAddButton) {
    auto& form = Form();
    // The missing name turns the key press into something to observe: exactly one message box.
    form.Edit1->SetText("");
    ASSERT_TRUE(vcl::test::ShowActive(&form));
    form.Edit2->SetFocus();
    vcl::testing::PressKey(form.Edit2, VK_RETURN);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].Text, EntryResultMessage(EntryResult::SiteNameMissing));
}

// The folder starts without zarbel.dat, so the first press has to create it with nothing but the
// header. The second press meets a name that cannot be written.
TEST_F(MainFormTest, ResetShowsItsTwoMessagesUnderTheirTitles) {
    WriteBytes(Path("a.dat"), "");
    auto& form = Form();
    form.Show();
    form.Button1->Click();
    EXPECT_EQ(ReadBytes(Path("zarbel.dat")), kHeader);
    EXPECT_EQ(form.ComboBox1->Items()->Count(), 1);  // the list is not filled again
    fs::remove(Path("zarbel.dat"));
    // A directory of that name cannot be opened as a file, whatever rights the user running the
    // test has.
    fs::create_directory(Path("zarbel.dat"));
    form.Button1->Click();

    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].Text, ResetDoneMessage);
    EXPECT_EQ(boxes.calls[0].Caption, "\x8F\xEE\x95\xF1");  // 情報
    EXPECT_EQ(boxes.calls[0].Flags, MB_OK);
    EXPECT_EQ(boxes.calls[1].Text, ResetFailedMessage);
    EXPECT_EQ(boxes.calls[1].Caption, kDefaultTitle);
    EXPECT_TRUE(form.Showing());
}

TEST_F(MainFormTest, MinimisingHidesToTheIconOrWithoutOneMinimises) {
    auto& form = Form();
    form.Show();
    form.Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(form.Showing());
    EXPECT_FALSE(form.Minimized());
    EXPECT_FALSE(vcl::IsWindowVisible(vcl::Application->Handle()));

    // From here the form is told that there is no notification area, so hiding would leave nothing
    // to click.
    vcl::testing::SetNotifyAreaOverride(false);
    // Brings the hidden form back first, so that the minimise below starts from a shown window.
    form.Perform(WM_ICONNOTIFY, 1, WM_LBUTTONDOWN);
    form.Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // A minimised form still counts as showing, which sets this case apart from the hidden one
    // above.
    EXPECT_TRUE(form.Showing());
    EXPECT_TRUE(form.Minimized());

    // Restore brings it back and, with no icon to click, proposes from the
    // clipboard as the icon's show would.
    vcl::Clipboard()->SetAsText("http://restored/");
    form.Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(form.Minimized());
    EXPECT_EQ(form.Edit2->Text(), "http://restored/");

    // With the icon, a restore is the platform's alone.
    vcl::testing::SetNotifyAreaOverride(true);
    // Called directly, because the minimise command would hide the form now that there is an icon.
    form.Minimize();
    vcl::Clipboard()->SetAsText("http://later/");
    form.Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(form.Minimized());
    EXPECT_EQ(form.Edit2->Text(), "http://restored/");
    // The override is not part of the form, so it is lifted here or it would carry over into later
    // tests.
    vcl::testing::SetNotifyAreaOverride(std::nullopt);
}

TEST_F(MainFormTest, LeftButtonOnTheIconShowsTheWindowOtherMouseMessagesDoNothing) {
    auto& form = Form();
    int shows = 0;
    // The form's own handler is kept and called from the counting one, since the proposal checked
    // below depends on it.
    auto formShow = form.OnShow;
    form.OnShow = [&](vcl::TObject* sender) {
        ++shows;
        formShow(sender);
    };
    // Hidden beforehand, so that finding it visible later shows the click brought it back.
    vcl::ShowWindow(vcl::Application->Handle(), SW_HIDE);
    // The window reacts to the button going down, so the release and the double-click message on
    // their own must leave it hidden.
    for (vcl::LPARAM mouse : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_MBUTTONDOWN,
                              WM_RBUTTONUP})
        form.Perform(WM_ICONNOTIFY, 1, mouse);
    EXPECT_FALSE(form.Showing());

    vcl::Clipboard()->SetAsText("http://a/");
    const vcl::HWND window = form.IconData.hWnd;
    vcl::testing::ActOnNotifyIcon(window, 1, vcl::testing::IconAction::Trigger);
    // The double click finds the window already shown, which is why the count stays at one.
    vcl::testing::ActOnNotifyIcon(window, 1, vcl::testing::IconAction::DoubleClick);
    EXPECT_TRUE(form.Showing());
    EXPECT_TRUE(vcl::IsWindowVisible(vcl::Application->Handle()));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(form.Edit2->Text(), "http://a/");

    // Shown already: to the front only, fields as they are.
    vcl::Clipboard()->SetAsText("http://b/");
    form.Perform(WM_ICONNOTIFY, 1, WM_LBUTTONDOWN);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(form.Edit2->Text(), "http://a/");
}

TEST_F(MainFormTest, RightButtonOnTheIconOpensThePopupMenuAtTheCursor) {
    auto& form = Form();
    std::vector<std::string> items;
    // Set before the click, as it has to act while the menu is open. It notes the captions and
    // answers with Escape, which closes the menu without choosing an item. It may be called
    // without a menu, and then the captions are left as they are.
    vcl::testing::WhileMenuOpens([&](const vcl::testing::OpenMenu* menu) -> vcl::WORD {
        if (menu) items = menu->Captions;
        return VK_ESCAPE;
    });
    vcl::testing::ActOnNotifyIcon(form.IconData.hWnd, 1, vcl::testing::IconAction::Context);
    EXPECT_EQ(items, (std::vector<std::string>{"Quelmar 起動(&P)", "-", "終了(&X)"}));
    EXPECT_FALSE(form.Showing());
}

}  // namespace
}  // namespace zarbel::shell::test
