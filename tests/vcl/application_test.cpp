/*
 * Tests the global Application object: its message boxes, its display of exceptions, its icon and
 * its message loop. A MessageBoxRecorder stands in for the real boxes, keeping the calls and
 * returning a preset answer, so nothing waits for a person. The loop test takes the main form from
 * creation through Run and Terminate to its release.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

// A null title asks for the default one, while an empty title is kept as it is.
TEST(Application, MessageBoxIsOwnedByTheApplicationWindowAndDefaultsItsTitle) {
    MessageBoxRecorder boxes;
    boxes.answer = IDCANCEL;
    EXPECT_EQ(Application->MessageBox("text", nullptr, MB_OK), IDCANCEL);
    Application->MessageBox("other", "", MB_OKCANCEL | MB_ICONINFORMATION);
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].Owner, Application->Handle());
    EXPECT_NE(Application->Handle(), HWND{});
    EXPECT_EQ(boxes.calls[0].Text, "text");
    EXPECT_EQ(boxes.calls[0].Caption, "\x83G\x83\x89\x81[");  // エラー
    EXPECT_EQ(boxes.calls[0].Flags, MB_OK);
    EXPECT_EQ(boxes.calls[1].Caption, "");
    EXPECT_EQ(boxes.calls[1].Flags, MB_OKCANCEL | MB_ICONINFORMATION);
}

// A full stop is added only where the message lacks one: "broken" becomes "broken." and "done."
// stays.
TEST(Application, ExceptionDisplayUsesTheTitleTheErrorIconAndTheFullStopRule) {
    MessageBoxRecorder boxes;
    Application->ShowException(Exception("broken"));
    Application->ShowException(Exception("done."));
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].Text, "broken.");
    EXPECT_EQ(boxes.calls[0].Caption, Application->Title());
    EXPECT_EQ(boxes.calls[0].Flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(boxes.calls[1].Text, "done.");
}

TEST(Application, AnExceptionEscapingAHandlerIsShownAndTheLoopGoesOn) {
    MessageBoxRecorder boxes;
    FormHolder form(NewForm());
    auto* button = new TButton(form.form);
    button->SetParent(form.form);
    button->SetBounds(10, 10, 60, 25);
    int presses = 0;
    button->OnClick = [&](TObject*) {
        // Only the first press throws. The count reaches 2 only if the exception was caught
        // outside the handler and later clicks still arrive.
        if (++presses == 1) throw Exception("first press fails");
    };
    form->Show();
    testing::ClickControl(button);
    testing::ClickControl(button);
    EXPECT_EQ(presses, 2);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].Text, "first press fails.");
    EXPECT_EQ(boxes.calls[0].Flags, MB_OK | MB_ICONSTOP);
}

TEST(Application, IconIsTheProgramsOwnResource) {
    EXPECT_NE(Application->Icon(), HICON{});
    EXPECT_TRUE(testing::MainIconFromResource());
}

// Run is used once per process: Terminate is final.
TEST(Application, RunShowsTheMainFormThenHandlesMessagesUntilTerminate) {
    TForm* form = nullptr;
    Application->CreateForm(&form);
    ASSERT_EQ(Application->MainForm(), form);
    bool shownInLoop = false;
    bool runsAfterTheLastWindowWent = false;
    // Queued before Run, so it is carried out inside the loop, once the main form should be
    // showing.
    QueueCall(form, [&] {
        shownInLoop = form->Showing();
        // Hiding the only window ends nothing: only Terminate does.
        form->Hide();
        // Queued from within the loop after the form is hidden: if hiding had ended the loop, this
        // would not run and the flag would stay false.
        QueueCall(form, [&] {
            runsAfterTheLastWindowWent = true;
            Application->Terminate();
        });
    });
    Application->SetShowMainForm(true);
    Application->Run();
    EXPECT_TRUE(shownInLoop);
    EXPECT_TRUE(runsAfterTheLastWindowWent);
    EXPECT_TRUE(Application->Terminated());
    // Releasing the main form must also clear the application's pointer to it, or that would
    // dangle.
    form->Free();
    EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
}  // namespace vcl::test
