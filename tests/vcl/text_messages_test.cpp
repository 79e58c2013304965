// On Windows the class library's text messages carry code page 932 bytes
// while its windows are Unicode ones: Perform converts them by code page
// 932, whatever the system's ANSI code page.

#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

TEST(TextMessages, PerformSetsAndGetsCodePage932Text) {
    FormHolder form(NewForm());
    auto* edit = new TEdit(form.form);
    edit->SetParent(form.form);
    const char* site = "\x83T\x83\x43\x83g";  // サイト
    EXPECT_EQ(edit->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(site)), TRUE);
    EXPECT_EQ(testing::NativeText(edit), "サイト");
    EXPECT_EQ(edit->Perform(WM_GETTEXTLENGTH, 0, 0), 6);
    char text[5] = {};
    EXPECT_EQ(edit->Perform(WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "\x83T\x83\x43");
}

}  // namespace
}  // namespace vcl::test
