/*
 * Exercises the Win32-style window calls on live vcl objects by their handles. ShowWindow answers
 * with the window's earlier visibility, not with success, so each test reads the new state
 * separately. An HWND from NoSuchWindow is expected to give FALSE.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

TEST(WindowServices, ApplicationWindowKeepsItsShownStateAndReportsThePreviousOne) {
    const HWND application = Application->Handle();
    // Sets a known state whatever ran before, so its own result is left unchecked.
    ShowWindow(application, SW_SHOW);
    EXPECT_EQ(ShowWindow(application, SW_HIDE), TRUE);
    EXPECT_EQ(IsWindowVisible(application), FALSE);
    EXPECT_EQ(ShowWindow(application, SW_SHOW), FALSE);
    EXPECT_EQ(IsWindowVisible(application), TRUE);
}

TEST(WindowServices, FormHandleShowsAndHidesTheForm) {
    FormHolder form(NewForm());
    const HWND handle = form->Handle();
    int shows = 0;
    form->OnShow = [&](TObject*) { ++shows; };
    // FALSE means the form was hidden until now; Showing and the single OnShow prove that the call
    // worked.
    EXPECT_EQ(ShowWindow(handle, SW_SHOW), FALSE);
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(ShowWindow(handle, SW_HIDE), TRUE);
    EXPECT_FALSE(form->Showing());
    EXPECT_EQ(ShowWindow(NoSuchWindow(), SW_SHOW), FALSE);
}

TEST(WindowServices, ForegroundAndCursorAnswer) {
    FormHolder form(NewForm());
    EXPECT_EQ(SetForegroundWindow(form->Handle()), TRUE);
    EXPECT_EQ(SetForegroundWindow(NoSuchWindow()), FALSE);
    POINT point;
    EXPECT_EQ(GetCursorPos(&point), TRUE);
    EXPECT_EQ(GetCursorPos(nullptr), FALSE);
}

}  // namespace
}  // namespace vcl::test
