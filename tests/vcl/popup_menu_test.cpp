/*
 * Opens a popup menu with a scripted key in place of a user and checks, through one shared log,
 * what ran and in what order. The item handlers and the open-menu callback append to the same log.
 * The callback has to be set before Popup is called, and the chosen item's handler runs only after
 * Popup has returned, so the tests handle messages before they read the log.
 */
#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

struct MenuForm {
    FormHolder form{NewForm()};
    TPopupMenu* menu = new TPopupMenu(form.form);
    TMenuItem* start = new TMenuItem(form.form);
    TMenuItem* line = new TMenuItem(form.form);
    TMenuItem* exit = new TMenuItem(form.form);
    std::vector<std::string> log;
    MenuForm() {
        // Captions go in as code page 932 bytes and come back from the open menu as UTF-8, as the
        // first test's expected list shows.
        start->SetCaption("Quelmar \x8BN\x93\xAE(&P)");
        line->SetCaption("-");
        exit->SetCaption("\x8FI\x97\xB9(&X)");
        start->OnClick = [this](TObject*) { log.push_back("start"); };
        exit->OnClick = [this](TObject*) { log.push_back("exit"); };
        menu->Add(start);
        menu->Add(line);
        menu->Add(exit);
    }
    // Acts on the open menu once Popup has opened it: the key to press.
    void WhileOpen(std::function<WORD(const testing::OpenMenu&)> act) {
        testing::WhileMenuOpens([this, act](const testing::OpenMenu* open) -> WORD {
            log.push_back(open ? "open" : "not open");
            return open ? act(*open) : 0;
        });
    }
};

TEST(PopupMenu, OpensAtThePointAndRunsTheChosenItemAfterClosing) {
    MenuForm f;
    testing::OpenMenu seen;
    f.WhileOpen([&](const testing::OpenMenu& open) -> WORD {
        seen = open;
        return 'X';  // the access key of 終了(&X)
    });
    f.menu->Popup(40, 30);
    f.log.push_back("popup returned");
    ASSERT_TRUE(WaitFor([&] { return f.log.size() >= 3; }));
    EXPECT_EQ(f.log, (std::vector<std::string>{"open", "popup returned", "exit"}));
    EXPECT_EQ(seen.Origin.x, 40);
    EXPECT_EQ(seen.Origin.y, 30);
    EXPECT_EQ(seen.Captions, (std::vector<std::string>{"Quelmar 起動(&P)", "-", "終了(&X)"}));
}

TEST(PopupMenu, ClosingWithoutAChoiceRunsNothing) {
    MenuForm f;
    f.WhileOpen([](const testing::OpenMenu&) -> WORD { return VK_ESCAPE; });
    f.menu->Popup(10, 10);
    ProcessEvents();
    EXPECT_EQ(f.log, (std::vector<std::string>{"open"}));
}

TEST(PopupMenu, AChoiceWhoseItemIsGoneByThenRunsNothing) {
    MenuForm f;
    f.WhileOpen([](const testing::OpenMenu&) -> WORD { return 'X'; });
    f.menu->Popup(10, 10);
    // Freed between the choice and its delivery: the key has picked the item, but its handler has
    // not run yet.
    f.exit->Free();
    ProcessEvents();
    EXPECT_EQ(f.log, (std::vector<std::string>{"open"}));
}

}  // namespace
}  // namespace vcl::test
