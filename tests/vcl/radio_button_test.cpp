/*
 * Puts two radio buttons in a group box and a third on the form, then checks that a check clears
 * only the button beside it and that the tab chain holds the checked button of each group.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

TEST(RadioButton, ButtonsOfOneParentFormAGroupAndTheTabStopFollowsTheCheck) {
    FormHolder form(NewForm());
    auto* box = new TGroupBox(form.form);
    box->SetParent(form.form);
    box->SetBounds(0, 0, 200, 100);
    auto* one = new TRadioButton(form.form);
    auto* two = new TRadioButton(form.form);
    auto* elsewhere = new TRadioButton(form.form);
    one->SetParent(box);
    two->SetParent(box);
    two->SetTabOrder(1);
    elsewhere->SetParent(form.form);
    // Tab order counts within one parent: this places the button after the box, whatever the order
    // inside the box.
    elsewhere->SetTabOrder(1);

    one->SetChecked(true);
    elsewhere->SetChecked(true);
    EXPECT_TRUE(one->Checked());
    EXPECT_EQ(form->TabChain(), (std::vector<TWinControl*>{one, elsewhere}));

    two->SetChecked(true);
    EXPECT_FALSE(one->Checked());
    EXPECT_TRUE(elsewhere->Checked());  // another parent, another group
    EXPECT_EQ(form->TabChain(), (std::vector<TWinControl*>{two, elsewhere}));

    two->SetChecked(false);  // the system allows a group with none checked
    EXPECT_FALSE(one->Checked());
    EXPECT_FALSE(two->Checked());
}

}  // namespace
}  // namespace vcl::test
