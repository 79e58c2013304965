// What an edit field costs on Windows at each length of text: the
// program's setting of the text, one paint, one typed letter with its
// paint, the focus from the program (which selects the whole text), and
// the class library's reads of the selection and the text. The field is
// the window's: 241 x 20 pixels in the window's font. Each figure is the
// median of its runs.
//
//   scripts/wine-exec.sh build-windows/bench/zarbel_win32_edit_field_bench.exe [LENGTH...]
// prints a Markdown table.

#include "vcl/win_types.h"  // <windows.h> before the other system headers

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "vcl/testing.h"
#include "vcl/vcl.h"

namespace {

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

// Words, Japanese and ASCII, of the given length in UTF-16 units, ending
// in the given letter.
std::string Text(long length, char last) {
    const std::string word = "サイトname日本 http://a.example/ ";
    // One unit per character of the basic plane: the bytes that start one.
    const auto starts = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
    const long wordUnits = static_cast<long>(std::count_if(word.begin(), word.end(), starts));
    std::string text;
    long units = 0;
    for (; units + wordUnits < length; units += wordUnits) text += word;
    return text + std::string(static_cast<std::size_t>(length - 1 - units), 'x') + last;
}

// The field's window is the one with the focus: the control's window
// changes with the length of its text.
HWND Field() {
    return GetFocus();
}

}  // namespace

int main(int argc, char** argv) {
    vcl::ApplicationScope scope;
    vcl::Application->Initialize();
    std::vector<long> lengths = {100, 4096, 4097, 65536, 1000000, 5000000};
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
    auto* other = new vcl::TEdit(form);
    other->SetParent(form);
    other->SetBounds(8, 8, 241, 20);
    auto* edit = new vcl::TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 40, 241, 20);
    form->Show();
    vcl::testing::ActivateForm(form);
    edit->SetFocus();

    std::printf("| characters | set by the program | one paint | a typed letter and its paint |"
                " focus from the program |"
                " SelStart | SelLength | Utf8Text |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const long length : lengths) {
        const int runs = length > 100000 ? 5 : 21;
        // Two texts in turn: a field given the text it holds may do nothing.
        const std::string texts[] = {Text(length, 'a'), Text(length, 'b')};
        int turn = 0;
        const double set = MedianMs(runs, [&] {
            edit->SetUtf8Text(texts[turn++ % 2]);
            vcl::Application->ProcessMessages();
        });
        const double paint = MedianMs(runs, [&] {
            HWND field = Field();
            RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        });
        vcl::testing::PressKey(edit, VK_END);
        // A letter typed and taken back: the length stays.
        const double typed = MedianMs(runs, [&] {
            vcl::testing::PressKey(edit, 'X');
            UpdateWindow(Field());
            vcl::testing::PressKey(edit, VK_BACK);
            UpdateWindow(Field());
        }) / 2;
        // Away and back, as the window's show does it.
        const double focus = MedianMs(runs, [&] {
            other->SetFocus();
            edit->SetFocus();
            vcl::Application->ProcessMessages();
        });
        const double start = MedianMs(runs, [&] { (void)edit->SelStart(); });
        const double selected = MedianMs(runs, [&] { (void)edit->SelLength(); });
        const double text = MedianMs(runs, [&] { (void)edit->Utf8Text(); });
        std::printf("| %ld | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f ms |\n", length, set,
                    paint, typed, focus, start, selected, text);
        std::fflush(stdout);
    }
    form->Free();
    return 0;
}
