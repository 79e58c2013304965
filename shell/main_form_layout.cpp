#include "shell/main_form_layout.h"

namespace zarbel::shell {

namespace {

using K = ControlKind;

// clang-format off
const FormLayout layout{
    "Zarbel! version 1.2", 282, 360,
    "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N",  // ＭＳ Ｐゴシック
    12,
    {{
        // name, kind, parent, left, top, width, height, tab order, text, hint, click, options
        // 追加するデータファイル :
        {"StaticText3", K::StaticText, "", 16, 152, 130, 16, 0,
         "\x92\xC7\x89\xC1\x82\xB7\x82\xE9\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83\x8B :", "", "", 0},
        {"ComboBox1", K::ComboBox, "", 24, 168, 249, 20, 1, "", "", "", DropDownList},
        // 追加(&O), このサイトをデータファイルに追加します
        {"Button2", K::Button, "", 120, 328, 73, 25, 3, "\x92\xC7\x89\xC1(&O)",
         "\x82\xB1\x82\xCC\x83T\x83" "C\x83g\x82\xF0\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83\x8B\x82\xC9\x92\xC7"
         "\x89\xC1\x82\xB5\x82\xDC\x82\xB7",
         "Button2Click", DefaultButton},
        // 終了(&X), zaRbel! を終了します
        {"Button3", K::Button, "", 200, 328, 73, 25, 4, "\x8FI\x97\xB9(&X)",
         "zaRbel! \x82\xF0\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7", "Button3Click", 0},
        // サイト情報
        {"GroupBox1", K::GroupBox, "", 8, 8, 265, 129, 2, "\x83T\x83" "C\x83g\x8F\xEE\x95\xF1", "", "", 0},
        // サイトの名前 :
        {"StaticText1", K::StaticText, "GroupBox1", 8, 24, 76, 16, 0,
         "\x83T\x83" "C\x83g\x82\xCC\x96\xBC\x91O :", "", "", 0},
        {"Edit1", K::Edit, "GroupBox1", 8, 40, 241, 20, 1, "", "", "", 0},
        {"Edit2", K::Edit, "GroupBox1", 8, 85, 241, 20, 2, "", "", "", 0},
        // URL (クリップボードの内容) :
        {"StaticText2", K::StaticText, "GroupBox1", 8, 68, 150, 16, 3,
         "URL (\x83N\x83\x8A\x83" "b\x83v\x83{\x81[\x83h\x82\xCC\x93\xE0\x97" "e) :", "", "", OwnBlackFont},
        // 初期化(&I), zarbel.dat を初期化します
        {"Button1", K::Button, "", 24, 328, 73, 25, 5, "\x8F\x89\x8A\xFA\x89\xBB(&I)",
         "zarbel.dat \x82\xF0\x8F\x89\x8A\xFA\x89\xBB\x82\xB5\x82\xDC\x82\xB7", "Button1Click", 0},
        // 切り出し設定
        {"GroupBox2", K::GroupBox, "", 16, 200, 257, 121, 6, "\x90\xD8\x82\xE8\x8Fo\x82\xB5\x90\xDD\x92\xE8", "", "",
         0},
        {"ComboBox2", K::ComboBox, "GroupBox2", 24, 37, 217, 20, 0, "", "", "", DropDownList},
        // テンプレートファイル指定 :
        {"RadioButton1", K::RadioButton, "GroupBox2", 8, 16, 169, 17, 1,
         "\x83" "e\x83\x93\x83v\x83\x8C\x81[\x83g\x83t\x83@\x83" "C\x83\x8B\x8Ew\x92\xE8 :", "", "", CheckedAtStart},
        // 切り出し範囲指定 :
        {"RadioButton2", K::RadioButton, "GroupBox2", 8, 64, 153, 17, 2,
         "\x90\xD8\x82\xE8\x8Fo\x82\xB5\x94\xCD\x88\xCD\x8Ew\x92\xE8 :", "", "", 0},
        {"Edit3", K::Edit, "GroupBox2", 24, 85, 97, 20, 3, "", "", "", 0},
        {"Edit4", K::Edit, "GroupBox2", 144, 85, 97, 20, 4, "", "", "", 0},
        // ～
        {"StaticText4", K::StaticText, "GroupBox2", 128, 88, 16, 16, 5, "\x81`", "", "", 0},
    }},
    "PopupMenu1",
    {{
        // Quelmar 起動(&P)
        {"mnuQuelmar", "Quelmar \x8BN\x93\xAE(&P)", "mnuQuelmarClick"},
        {"N1", "-", ""},
        // 終了(&X)
        {"mnuExit1", "\x8FI\x97\xB9(&X)", "mnuExit1Click"},
    }},
};
// clang-format on

}  // namespace

const FormLayout& MainFormLayout() {
    return layout;
}

}  // namespace zarbel::shell
