#!/usr/bin/env bash
# The Windows build's tests under Wine, once under ja_JP.UTF-8 (code page
# 932) and again under en_US.UTF-8 (code page 1252), with the same results:
# the core's suite, the class-library stand-in's suite and the main window's
# suite (the Windows build's ctest, label wine), zarbel-cli.exe against
# zarbel-cli's process tests, and zarbel.exe driven from outside. Both
# builds are made first when missing.
set -euo pipefail
exec </dev/null  # no Windows program here reads a terminal's input
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
[[ -x build/tests/cli/zarbel_cli_tests ]] || scripts/build.sh
[[ -f build-windows/tests/core/zarbel_core_tests.exe && -f build-windows/tests/vcl/zarbel_vcl_tests.exe &&
  -f build-windows/tests/vcl/zarbel_line_field_tests.exe &&
  -f build-windows/tests/shell/zarbel_shell_window_tests.exe &&
  -f build-windows/tests/e2e-win32/zarbel_driver.exe ]] || scripts/build-windows.sh

source scripts/wine-env.sh
source scripts/checks.sh
wine_env_start
for ZARBEL_WINE_LOCALE in ja_JP.UTF-8 en_US.UTF-8; do
  ZARBEL_WINE_LOCALE=$ZARBEL_WINE_LOCALE wine_env_check_code_page || stop "Wine's code page under $ZARBEL_WINE_LOCALE"
done

# The GoogleTest suites, under both locales, in this prefix.
echo "== the core's, the stand-in's and the main window's suites under Wine (ctest -L wine)"
ZARBEL_WINE_READY=1 ctest --test-dir build-windows -L wine -LE package --output-on-failure ||
  stop "the Windows build's suites under Wine"
ok "the Windows build's suites under Wine, under both locales"

# The rest of the script runs once per locale (the loop's body is not
# indented).
for ZARBEL_WINE_LOCALE in ja_JP.UTF-8 en_US.UTF-8; do
export ZARBEL_WINE_LOCALE
wine_env_check_code_page
echo "=== under $ZARBEL_WINE_LOCALE"

echo "== zarbel-cli's process tests against zarbel-cli.exe under Wine"
wrapper="$root/build-wine/zarbel-cli"
printf '#!/bin/sh\nLC_ALL=%q exec %q %q "$@"\n' "$ZARBEL_WINE_LOCALE" "$WINE_LOADER" "$root/build-windows/cli/zarbel-cli.exe" >"$wrapper"
chmod +x "$wrapper"
ZARBEL_CLI="$wrapper" ZARBEL_CLI_WINDOWS=1 build/tests/cli/zarbel_cli_tests --gtest_brief=1 ||
  stop "zarbel-cli's process tests against zarbel-cli.exe"
ok "zarbel-cli's process tests against zarbel-cli.exe"

# A console shows zarbel-cli.exe's Japanese whatever its code page: 437 here,
# where code page 932 bytes would come out garbled; a refused character
# shows as itself, though code page 932 has no form for it.
echo "== zarbel-cli.exe on a console of code page 437"
console_folder="$root/build-wine/console"
rm -rf "$console_folder"
mkdir -p "$console_folder"
: >"$console_folder/表.dat"
exe=$(wine_run winepath -w "$root/build-windows/cli/zarbel-cli.exe")
shown=$(cd "$console_folder" && LC_ALL="$ZARBEL_WINE_LOCALE" script -qec \
  "$WINE_LOADER cmd /c 'chcp 437 >nul & $exe reset & $exe list & $exe add --name n --url u --template missing.tpl & $exe add --name café --url u'" \
  /dev/null </dev/null | tr -d '\r') || true  # the adds' failure is the last status
for expected in "zarbel.dat を初期化しました." "* zarbel.dat" "  表.dat" "テンプレートが開けませんでした." \
  "Shift-JISで表せない文字「é」(U+00E9)は使えません."; do
  grep -qF -- "$expected" <<<"$shown" || stop "the console does not show \"$expected\"; it shows:"$'\n'"$shown"
done
ok "console output"

# zarbel.exe driven from outside, as the notification area and a user would.
if [[ -f build-windows/shell/zarbel.exe ]]; then
  echo "== zarbel.exe under Wine, driven from outside"
  e2e="$root/build-wine/e2e"
  rm -rf "$e2e"
  mkdir -p "$e2e/session" "$e2e/exe" "$e2e/bat"
  cp sample/default.tpl sample/news.tpl sample/zarbel.dat "$e2e/session/"
  windows_path() { wine_run winepath -w "$1" 2>/dev/null; }
  zarbel_exe=$(windows_path "$root/build-windows/shell/zarbel.exe")
  driver() { LC_ALL="$ZARBEL_WINE_LOCALE" timeout 120 "$WINE_LOADER" build-windows/tests/e2e-win32/zarbel_driver.exe "$zarbel_exe" "$(windows_path "$1")" "$2" | tr -d '\r'; }
  driver "$e2e/session" session || stop "zarbel.exe driven through a session"
  ok "zarbel.exe driven through a session"
  # The companion: a program in the working folder, then only a batch file,
  # which runs through COMSPEC.
  cp build-windows/tests/e2e-win32/quelmar.exe "$e2e/exe/"
  printf '@echo %%*> quelmar.txt\r\n@cd>> quelmar.txt\r\n' >"$e2e/bat/quelmar.bat"
  for kind in exe bat; do
    driver "$e2e/$kind" companion
    for _ in $(seq 100); do [[ -s "$e2e/$kind/quelmar.txt" ]] && break; sleep 0.1; done
    recorded=$(tr -d '\r' <"$e2e/$kind/quelmar.txt" 2>/dev/null || true)
    folder=$(windows_path "$e2e/$kind")
    if ! grep -q -- '-fzarbel.dat' <<<"$recorded" || ! grep -qixF -- "$folder" <<<"$recorded"; then
      stop "quelmar.$kind recorded, in $folder:"$'\n'"$recorded"
    fi
    ok "companion launch of quelmar.$kind"
  done
  # Started in a folder without a code page 932 name, the companion is the
  # one in that very folder, not in a sibling with a near name.
  mkdir -p "$e2e/café" "$e2e/cafe"
  cp build-windows/tests/e2e-win32/quelmar.exe "$e2e/café/"
  cp build-windows/tests/e2e-win32/quelmar.exe "$e2e/cafe/"
  driver "$e2e/café" companion
  for _ in $(seq 100); do [[ -s "$e2e/café/quelmar.txt" ]] && break; sleep 0.1; done
  recorded=$(tr -d '\r' <"$e2e/café/quelmar.txt" 2>/dev/null || true)
  if ! grep -q -- '-fzarbel.dat' <<<"$recorded" || ! grep -q 'café$' <<<"$recorded" || [[ -e "$e2e/cafe/quelmar.txt" ]]; then
    stop "the companion in café recorded:"$'\n'"$recorded"$'\n'"and cafe holds: $(ls "$e2e/cafe")"
  fi
  ok "companion launch in café"
  # The keyboard as typed, the title bar's close, where the focus goes
  # after a box, a return to the window and a click on the icon, and the
  # session's end.
  for mode in keys close focus endsession; do
    driver "$e2e/session" "$mode" || stop "zarbel.exe driven: $mode"
    ok "zarbel.exe driven: $mode"
  done
  # At 144 dots per inch, in the same prefix: Wine reads the setting as each
  # program starts.
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  driver "$e2e/session" dpi || stop "zarbel.exe driven at 144 dpi"
  ok "zarbel.exe driven at 144 dpi"
  echo "== at 144 dpi: the notification area's icon size"
  wine_run build-windows/tests/vcl/zarbel_vcl_tests.exe --gtest_brief=1 \
    --gtest_filter='NotifyIcon.TheAreaGetsTheProgramsIconAtItsOwnSize' || stop "the icon's size at 144 dpi"
  ok "the notification area's icon size at 144 dpi"
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
else
  # A build folder configured without the Win32 backend makes no zarbel.exe.
  stop "zarbel.exe was not built: delete build-windows/ and run again"
fi
done

checks_done wine
