// What an edit field costs the user at each length of text: the program's
// setting of the text, one paint (a blink of the cursor), and one typed
// letter with the paint after it. The field is the window's: 241 x 20
// pixels in the window's font. Each figure is the median of RUNS.
//
//   zarbel_edit_field_bench [LENGTH...]   prints a Markdown table
// QT_QPA_PLATFORM defaults to offscreen.

#include <QApplication>
#include <QTest>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "vcl/testing.h"
#include "vcl/vcl.h"

namespace {

constexpr int Runs = 21;

double MedianMs(int runs, const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Words, Japanese and ASCII, of the given length in characters, ending in
// the given letter.
std::string Text(qsizetype length, char last) {
    const QString word = QStringLiteral("サイトname日本 http://a.example/ ");
    QString text = word.repeated(length / word.size() + 1).left(length - 1);
    return (text + QLatin1Char(last)).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcl::ApplicationScope scope;
    vcl::Application->Initialize();
    std::vector<qsizetype> lengths = {100, 1024, 4096, 4097, 65536, 1000000};
    if (argc > 1) {
        lengths.clear();
        for (int i = 1; i < argc; ++i) lengths.push_back(std::stol(argv[i]));
    }

    auto* form = new vcl::TForm(nullptr);
    form->SetClientSize(282, 360);
    vcl::TFont font = form->Font();
    font.Name = "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ Ｐゴシック
    font.Height = -12;
    form->SetFont(font);
    auto* edit = new vcl::TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 40, 241, 20);
    form->Show();
    vcl::testing::ActivateForm(form);
    edit->SetFocus();

    std::printf("| characters | set by the program | one paint | a typed letter and its paint |\n");
    std::printf("|---|---|---|---|\n");
    for (const qsizetype length : lengths) {
        // Two texts in turn: a field given the text it holds may do nothing.
        const std::string texts[] = {Text(length, 'a'), Text(length, 'b')};
        int turn = 0;
        const double set = MedianMs(length > 100000 ? 5 : Runs, [&] {
            edit->SetUtf8Text(texts[turn++ % 2]);
            vcl::Application->ProcessMessages();
        });
        QWidget* field = QApplication::focusWidget();
        const double paint = MedianMs(Runs, [&] { field->grab(); });
        // A letter typed and taken back: the length stays.
        const double typed = MedianMs(Runs, [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
            QApplication::focusWidget()->grab();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            QApplication::focusWidget()->grab();
        }) / 2;
        std::printf("| %lld | %.2f ms | %.2f ms | %.2f ms |\n", static_cast<long long>(length), set, paint, typed);
    }
    form->Free();
    return 0;
}
