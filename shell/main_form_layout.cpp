/*
 * Holds the main window as one constant table: the form's own properties and handlers, then its
 * controls, then the popup menu. The form's constructor hands it to BuildForm, and the member
 * pointer in an entry's Create names the field of TfrmCreatefromClipBoard that the entry is for.
 * Each group box stands before the controls placed within it. Texts are code page 932 bytes
 * written as escapes; a literal is split where a letter from a to f follows an escape, as in
 * "\x83" "b", because a hex escape would otherwise take that letter as another digit.
 */
#include "shell/main_form_layout.h"

namespace zarbel::shell {

namespace {

using F = TfrmCreatefromClipBoard;
using vcl::Create;
using vcl::Within;
// Left and top count from the parent: GroupBox1 stands at 8, 8 in the form, so Edit1 at 8, 40
// within it lies at about 16, 48 of the form. ComboBox1, Button3 and both group boxes share the
// right edge 273 (24 + 249, 200 + 73, 8 + 265, 16 + 257); widening one alone breaks that line.
constexpr auto Window = nullptr;  // the form itself as parent
// The lists, edits and radio buttons need no handler: Button2Click reads their state when it
// builds its request.
constexpr auto None = nullptr;    // no handler
// An entry with a colour of its own names it in this place instead, as StaticText2 does with
// clBlack.
constexpr vcl::TColor Inherited = vcl::clWindowText;

// clang-format off
const vcl::TFormLayout<F> layout{
    {"frmCreatefromClipBoard", "Zarbel! version 1.2", 282, 360,
     "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N",  // ＭＳ Ｐゴシック
     12, vcl::biSystemMenu | vcl::biMinimize, vcl::TFormBorderStyle::bsSingle, vcl::TPosition::poScreenCenter},
    &F::FormCreate, &F::FormShow, &F::FormDestroy,
    {
        // field, parent, {name, left, top, width, height, tab order, text, hint, options, font colour}, click
        // 追加するデータファイル :
        {Create<&F::StaticText3>, Window, {"StaticText3", 16, 152, 130, 16, 0,
         "\x92\xC7\x89\xC1\x82\xB7\x82\xE9\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83\x8B :", "", 0, Inherited}, None},
        {Create<&F::ComboBox1>, Window, {"ComboBox1", 24, 168, 249, 20, 1, "", "", vcl::coDropDownList, Inherited},
         None},
        // 追加(&O), このサイトをデータファイルに追加します
        {Create<&F::Button2>, Window, {"Button2", 120, 328, 73, 25, 3, "\x92\xC7\x89\xC1(&O)",
         "\x82\xB1\x82\xCC\x83T\x83" "C\x83g\x82\xF0\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83\x8B\x82\xC9\x92\xC7"
         "\x89\xC1\x82\xB5\x82\xDC\x82\xB7", vcl::coDefault, Inherited}, &F::Button2Click},
        // 終了(&X), zaRbel! を終了します
        {Create<&F::Button3>, Window, {"Button3", 200, 328, 73, 25, 4, "\x8FI\x97\xB9(&X)",
         "zaRbel! \x82\xF0\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7", 0, Inherited}, &F::Button3Click},
        // サイト情報
        {Create<&F::GroupBox1>, Window, {"GroupBox1", 8, 8, 265, 129, 2, "\x83T\x83" "C\x83g\x8F\xEE\x95\xF1", "", 0,
         Inherited}, None},
        // サイトの名前 :
        {Create<&F::StaticText1>, Within<&F::GroupBox1>, {"StaticText1", 8, 24, 76, 16, 0,
         "\x83T\x83" "C\x83g\x82\xCC\x96\xBC\x91O :", "", 0, Inherited}, None},
        {Create<&F::Edit1>, Within<&F::GroupBox1>, {"Edit1", 8, 40, 241, 20, 1, "", "", 0, Inherited}, None},
        {Create<&F::Edit2>, Within<&F::GroupBox1>, {"Edit2", 8, 85, 241, 20, 2, "", "", 0, Inherited}, None},
        // URL (クリップボードの内容) :
        {Create<&F::StaticText2>, Within<&F::GroupBox1>, {"StaticText2", 8, 68, 150, 16, 3,
         "URL (\x83N\x83\x8A\x83" "b\x83v\x83{\x81[\x83h\x82\xCC\x93\xE0\x97" "e) :", "", 0, vcl::clBlack}, None},
        // 初期化(&I), zarbel.dat を初期化します
        {Create<&F::Button1>, Window, {"Button1", 24, 328, 73, 25, 5, "\x8F\x89\x8A\xFA\x89\xBB(&I)",
         "zarbel.dat \x82\xF0\x8F\x89\x8A\xFA\x89\xBB\x82\xB5\x82\xDC\x82\xB7", 0, Inherited}, &F::Button1Click},
        // 切り出し設定
        {Create<&F::GroupBox2>, Window, {"GroupBox2", 16, 200, 257, 121, 6,
         "\x90\xD8\x82\xE8\x8Fo\x82\xB5\x90\xDD\x92\xE8", "", 0, Inherited}, None},
        {Create<&F::ComboBox2>, Within<&F::GroupBox2>, {"ComboBox2", 24, 37, 217, 20, 0, "", "", vcl::coDropDownList,
         Inherited}, None},
        // テンプレートファイル指定 :
        {Create<&F::RadioButton1>, Within<&F::GroupBox2>, {"RadioButton1", 8, 16, 169, 17, 1,
         "\x83" "e\x83\x93\x83v\x83\x8C\x81[\x83g\x83t\x83@\x83" "C\x83\x8B\x8Ew\x92\xE8 :", "", vcl::coChecked,
         Inherited}, None},
        // 切り出し範囲指定 :
        {Create<&F::RadioButton2>, Within<&F::GroupBox2>, {"RadioButton2", 8, 64, 153, 17, 2,
         "\x90\xD8\x82\xE8\x8Fo\x82\xB5\x94\xCD\x88\xCD\x8Ew\x92\xE8 :", "", 0, Inherited}, None},
        {Create<&F::Edit3>, Within<&F::GroupBox2>, {"Edit3", 24, 85, 97, 20, 3, "", "", 0, Inherited}, None},
        {Create<&F::Edit4>, Within<&F::GroupBox2>, {"Edit4", 144, 85, 97, 20, 4, "", "", 0, Inherited}, None},
        // ～
        {Create<&F::StaticText4>, Within<&F::GroupBox2>, {"StaticText4", 128, 88, 16, 16, 5, "\x81`", "", 0,
         Inherited}, None},
    },
    Create<&F::PopupMenu1>, "PopupMenu1",
    {
        // Quelmar 起動(&P)
        {Create<&F::mnuQuelmar>, "mnuQuelmar", "Quelmar \x8BN\x93\xAE(&P)", &F::mnuQuelmarClick},
        {Create<&F::N1>, "N1", "-", None},
        // 終了(&X)
        {Create<&F::mnuExit1>, "mnuExit1", "\x8FI\x97\xB9(&X)", &F::mnuExit1Click},
    },
};
// clang-format on

}  // namespace

// Hands out a reference to the one table, which lives as long as the program's static objects. The
// layout dump looks controls up by the names in it, so a renamed entry changes the dump's lines
// too.
const vcl::TFormLayout<TfrmCreatefromClipBoard>& MainFormLayout() {
    return layout;
}

}  // namespace zarbel::shell
