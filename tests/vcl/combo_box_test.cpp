/*
 * Checks that a combo box keeps its items, its selected index and its shown text in step, and that
 * the drop-down-list style turns typing off.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

TEST(ComboBox, FilledListKeepsNoSelectionUntilOneIsChosen) {
    FormHolder form(NewForm());
    auto* list = new TComboBox(form.form);
    list->SetParent(form.form);
    list->SetStyle(TComboBoxStyle::csDropDownList);
    list->Items()->Assign({"a.dat", "\x83T.dat", "c.dat"});
    EXPECT_EQ(list->Items()->Count(), 3);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), "");
    list->SetItemIndex(1);
    EXPECT_EQ(list->Text(), "\x83T.dat");
    EXPECT_EQ(list->Items()->Strings(1), "\x83T.dat");
    // Index 7 lies past the three items: the selection is expected to drop to -1, not to stay at 1
    // or stop at the last item.
    list->SetItemIndex(7);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(0);
    list->SetItemIndex(-1);
    EXPECT_EQ(list->Text(), "");
}

TEST(ComboBox, DropDownListTakesNoTyping) {
    FormHolder form(NewForm());
    auto* list = new TComboBox(form.form);
    list->SetParent(form.form);
    EXPECT_TRUE(testing::AcceptsTyping(list));
    list->SetStyle(TComboBoxStyle::csDropDownList);
    EXPECT_FALSE(testing::AcceptsTyping(list));
}

}  // namespace
}  // namespace vcl::test
