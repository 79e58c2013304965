/*
 * Checks what a control takes from its parent and what it keeps for itself: its place in the tab
 * order, its font, its text colour and its position. The tests build small trees on fresh forms
 * and compare a control's properties with what is really shown, often through the testing helpers.
 * Parents and properties are set in differing orders, since a value given before the parent must
 * count as much as one given after it.
 */
#include <algorithm>

#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

TFont JapaneseFont() {
    TFont font;
    // The literal is split before "b" because b is a hex digit and would otherwise join the \x83
    // escape.
    font.Name = "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N";  // ＭＳ Ｐゴシック
    // A negative height is a size in pixels: -12 is expected to show as 12.
    font.Height = -12;
    return font;
}

// Tab orders count within one parent: on the form the label has 0, first 1, box 2 and last 3, and
// inside the box inner1 has 0 and inner2 1. The controls are created in another order, so a chain
// that followed creation would fail. The box's place in the chain is taken by its two fields, and
// the label drops out.
TEST(Control, TabVisitsTabStopsByTabOrderIntoFramesAndSkipsTextsAndFrames) {
    FormHolder form(NewForm());
    auto* label = new TStaticText(form.form);  // tab order 0, never focused
    auto* last = new TEdit(form.form);
    auto* box = new TGroupBox(form.form);
    auto* inner2 = new TEdit(form.form);
    auto* inner1 = new TEdit(form.form);
    auto* first = new TEdit(form.form);
    label->SetParent(form.form);
    last->SetParent(form.form);
    last->SetTabOrder(3);
    box->SetParent(form.form);
    box->SetTabOrder(2);
    box->SetBounds(0, 40, 150, 80);
    inner2->SetParent(box);
    inner2->SetTabOrder(1);
    inner1->SetParent(box);
    inner1->SetTabOrder(0);
    first->SetParent(form.form);
    first->SetTabOrder(1);

    const std::vector<TWinControl*> expected{first, inner1, inner2, last};
    EXPECT_EQ(form->TabChain(), expected);

    ASSERT_TRUE(ShowActive(form.form));
    first->SetFocus();
    std::vector<TWinControl*> visited{form->ActiveControl()};
    // Four presses from first reach inner1, inner2 and last, then wrap round to first, which makes
    // five entries.
    for (int i = 0; i < 4; ++i) {
        testing::PressKey(form->ActiveControl(), VK_TAB);
        visited.push_back(form->ActiveControl());
    }
    EXPECT_EQ(visited, (std::vector<TWinControl*>{first, inner1, inner2, last, first}));
    EXPECT_FALSE(label->CanFocus());
    EXPECT_FALSE(box->CanFocus());
}

TEST(Control, FontIsInheritedUnlessSetAndTheSystemsJapaneseFontIsSubstituted) {
    FormHolder form(NewForm());
    const TFont font = JapaneseFont();
    form->SetFont(font);
    auto* inherits = new TStaticText(form.form);
    inherits->SetParent(form.form);
    auto* black = new TStaticText(form.form);
    black->SetParent(form.form);
    // This copy differs from the form's font in colour alone, which is enough to end the
    // inheritance: ParentFont turns false.
    TFont blackFont = font;
    blackFont.Color = clBlack;
    black->SetFont(blackFont);

    EXPECT_EQ(inherits->Font(), font);
    EXPECT_TRUE(inherits->ParentFont());
    EXPECT_EQ(black->Font().Color, clBlack);
    EXPECT_FALSE(black->ParentFont());
    const testing::ShownFont shown = testing::NativeFont(inherits);
    EXPECT_EQ(shown.PixelSize, 12);
    // The system's font, or a Japanese font standing in for it.
    const char* japanese[] = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPAGothic"};
    EXPECT_NE(std::find(std::begin(japanese), std::end(japanese), shown.Family), std::end(japanese)) << shown.Family;
    EXPECT_EQ(testing::NativeFont(black).Color, clBlack);
}

TEST(Control, AParentsLaterFontReachesEveryControlThatTakesItsParentsDownTheTree) {
    FormHolder form(NewForm());
    TFont font;
    font.Height = -12;
    form->SetFont(font);
    auto* box = new TGroupBox(form.form);
    box->SetParent(form.form);
    auto* inner = new TStaticText(form.form);
    inner->SetParent(box);
    auto* own = new TStaticText(form.form);
    own->SetParent(box);
    TFont ownFont = font;
    ownFont.Height = -14;
    own->SetFont(ownFont);

    // The box has no font of its own, so the new height must pass through it to inner: 12 becomes
    // 20. The label own was given -14 and stays at 14.
    font.Height = -20;
    form->SetFont(font);
    EXPECT_EQ(testing::NativeFont(inner).PixelSize, 20);
    EXPECT_EQ(testing::NativeFont(own).PixelSize, 14);
}

// A fixed black is invisible on a high-contrast scheme's black face: there
// the label takes the scheme's text colour, as a label of the system's
// colour does; without the scheme it stays black.
TEST(Control, AFixedTextColourGivesWayToTheSystemsUnderHighContrast) {
    // Builds a fresh form for each run, so the colours are read under the scheme then in force.
    // The pair is returned by value because the form holder ends with the call.
    const auto colours = [] {
        FormHolder form(NewForm());
        auto* system = new TStaticText(form.form);
        system->SetParent(form.form);
        auto* black = new TStaticText(form.form);
        black->SetParent(form.form);
        TFont font;
        font.Color = clBlack;
        black->SetFont(font);
        form->Show();
        return std::pair(testing::NativeFont(black).Color, testing::NativeFont(system).Color);
    };
    EXPECT_EQ(colours().first, clBlack);
    testing::SetHighContrastScheme(true);
    const auto [black, system] = colours();
    testing::SetHighContrastScheme(false);
    EXPECT_EQ(black, system);
#ifndef _WIN32
    EXPECT_EQ(system, 0xFFFFFF);  // the scheme's, where the seam can set it
#endif
    EXPECT_EQ(colours().first, clBlack);
}

TEST(Control, GeometryIsInParentClientPixels) {
    FormHolder form(NewForm());
    auto* box = new TGroupBox(form.form);
    box->SetParent(form.form);
    box->SetBounds(16, 200, 257, 121);
    auto* edit = new TEdit(form.form);
    // Set before the parent is known: the numbers are kept as they are and later count from the
    // box's client area, not from the form's.
    edit->SetBounds(144, 85, 97, 20);
    edit->SetParent(box);
    const TRect shown = edit->ShownBounds();
    EXPECT_EQ(shown.Left, 144);
    EXPECT_EQ(shown.Top, 85);
    EXPECT_EQ(shown.Width(), 97);
    EXPECT_EQ(shown.Height(), 20);
    form->Show();
    // Subtracting the two origins cancels the window's place on the screen.
    EXPECT_EQ(edit->ClientOrigin().x - box->ClientOrigin().x, 144);
}

// A control set up before it has a parent, as a form's construction does,
// arrives with all of it; one asked nothing before arrives as designed.
TEST(Control, WhatIsSetBeforeAControlHasAParentIsThereOnceItHasOne) {
    FormHolder form(NewForm());
    const TFont font = JapaneseFont();
    form->SetFont(font);
    auto* box = new TGroupBox(form.form);
    box->SetBounds(16, 200, 257, 121);
    auto* edit = new TEdit(form.form);
    edit->SetBounds(144, 85, 97, 20);
    edit->SetCaption("\x83T\x83" "C\x83g \x81`");  // サイト 〜
    edit->SetHint("tip");
    edit->SetShowHint(true);
    edit->SetEnabled(false);
    auto* list = new TComboBox(form.form);
    list->SetStyle(TComboBoxStyle::csDropDownList);
    list->SetBounds(24, 16, 217, 21);
    list->Items()->Assign({"a.dat", "b.dat"});
    list->SetItemIndex(1);
    auto* radio = new TRadioButton(form.form);
    radio->SetBounds(8, 48, 150, 17);
    radio->SetChecked(true);
    auto* plain = new TEdit(form.form);
    plain->SetBounds(24, 85, 97, 20);

    // The box joins the form before the four controls join the box, and the form is shown last, so
    // the values above reached controls that had no parent.
    box->SetParent(form.form);
    for (TControl* control : std::initializer_list<TControl*>{edit, list, radio, plain}) control->SetParent(box);
    form->Show();

    EXPECT_EQ(edit->Caption(), "\x83T\x83" "C\x83g \x81`");
    EXPECT_EQ(testing::NativeToolTip(edit), "tip");
    EXPECT_FALSE(edit->CanFocus());
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->Text(), "b.dat");
    EXPECT_FALSE(testing::AcceptsTyping(list));
    EXPECT_TRUE(radio->Checked());
    EXPECT_TRUE(plain->CanFocus());
    for (TControl* control : std::initializer_list<TControl*>{edit, list, radio, plain}) {
        EXPECT_TRUE(control->Showing()) << control->Name();
        // The size of 12 comes from the form's font; none of the four was given one directly.
        EXPECT_EQ(testing::NativeFont(control).PixelSize, 12);
        const TRect shown = control->ShownBounds();
        EXPECT_EQ(shown.Left, control->Left());
        EXPECT_EQ(shown.Top, control->Top());
        EXPECT_EQ(shown.Width(), control->Width());
        EXPECT_EQ(shown.Height(), control->Height());
    }
}

}  // namespace
}  // namespace vcl::test
