#include <QMenu>
#include <QTest>
#include <QTimer>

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
        start->SetCaption("Quelmar \x8BN\x93\xAE(&P)");
        line->SetCaption("-");
        exit->SetCaption("\x8FI\x97\xB9(&X)");
        start->OnClick = [this](TObject*) { log.push_back("start"); };
        exit->OnClick = [this](TObject*) { log.push_back("exit"); };
        menu->Add(start);
        menu->Add(line);
        menu->Add(exit);
    }
    // Acts on the open menu once Popup has opened it.
    void WhileOpen(std::function<void(QMenu*)> act) {
        QTimer::singleShot(50, [this, act] {
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            log.push_back(open ? "open" : "not open");
            if (open) act(open);
        });
    }
};

TEST(PopupMenu, OpensAtThePointAndRunsTheChosenItemAfterClosing) {
    MenuForm f;
    QPoint openedAt;
    QStringList texts;
    f.WhileOpen([&](QMenu* open) {
        openedAt = open->pos();
        for (QAction* action : open->actions()) texts << (action->isSeparator() ? "-" : action->text());
        QTest::keyClick(open, Qt::Key_X);  // the access key of 終了(&X)
    });
    f.menu->Popup(40, 30);
    f.log.push_back("popup returned");
    ASSERT_TRUE(WaitFor([&] { return f.log.size() >= 3; }));
    EXPECT_EQ(f.log, (std::vector<std::string>{"open", "popup returned", "exit"}));
    EXPECT_EQ(openedAt, QPoint(40, 30));
    EXPECT_EQ(texts, (QStringList{"Quelmar 起動(&P)", "-", "終了(&X)"}));
}

TEST(PopupMenu, ClosingWithoutAChoiceRunsNothing) {
    MenuForm f;
    f.WhileOpen([](QMenu* open) { QTest::keyClick(open, Qt::Key_Escape); });
    f.menu->Popup(10, 10);
    ProcessEvents();
    EXPECT_EQ(f.log, (std::vector<std::string>{"open"}));
}

}  // namespace
}  // namespace vcl::test
