#!/usr/bin/env bash
# The Windows packages: the portable zip's files, then, under Wine, the
# installer run silently twice and its uninstaller once; in between, the
# first run from the Start-menu shortcut adds to the zarbel.dat the
# installer made; a user's data files stay in the data folder throughout,
# and both refuse while Zarbel runs.
# The Windows build is made first when its packages are missing.
set -euo pipefail
exec </dev/null  # no Windows program here reads a terminal's input
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
source scripts/checks.sh
version=$(sed -n 's/^project(Zarbel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup="$root/build-windows/zarbel-$version-setup.exe"
zip="$root/build-windows/zarbel-$version-win64.zip"
stage="$root/build-windows/packaging/windows/zarbel-$version-win64"
driver="$root/build-windows/tests/e2e-win32/zarbel_driver.exe"
[[ -f "$setup" && -f "$zip" && -f "$driver" ]] || scripts/build-windows.sh
[[ -f "$setup" && -f "$zip" ]] || stop "the build made no $setup or $zip (is makensis installed?)"
header=$'QuelmarDat20\r\n0\r\n'

echo "== the portable zip"
python3 - "$zip" "$stage" "$root" <<'EOF' || stop "the zip's files"
import pathlib, sys, zipfile
archive, stage, root = zipfile.ZipFile(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
top = stage.name + "/"
def windows_text(path):
    return path.read_bytes().replace(b"\n", b"\r\n")
sources = {"zarbel.exe": (stage / "zarbel.exe").read_bytes(), "zarbel-cli.exe": (stage / "zarbel-cli.exe").read_bytes(),
           "README.md": (root / "README.md").read_bytes(), "default.tpl": (root / "sample" / "default.tpl").read_bytes(),
           "zarbel.dat": b"QuelmarDat20\r\n0\r\n",
           # For Notepad: CR LF; the README in UTF-8 with a byte order mark.
           "README.txt": b"\xef\xbb\xbf" + windows_text(root / "packaging" / "windows" / "README.txt"),
           "LICENSE.txt": windows_text(root / "LICENSE"),
           "THIRD-PARTY-NOTICES.txt": windows_text(root / "THIRD-PARTY-NOTICES")}
names = sorted(archive.namelist())
expected = sorted([top] + [top + name for name in sources])
if names != expected:
    sys.exit(f"the zip holds {names}, not {expected}")
for name, source in sources.items():
    if archive.read(top + name) != source:
        sys.exit(f"{name} in the zip is not what it should be: run scripts/build-windows.sh")
    if name.endswith(".exe") and archive.read(top + name)[:2] != b"MZ":
        sys.exit(f"{name} is not a Windows program")
readme = archive.read(top + "README.txt")[3:].decode("utf-8")
if "\n" in readme.replace("\r\n", ""):
    sys.exit("README.txt has a line end other than CR LF")
for words in ("作業フォルダー", "shell:startup", "Start in", "MIT"):
    if words not in readme:
        sys.exit(f"README.txt does not say {words!r}")
EOF
ok "zip listing and contents, README.txt in Japanese and English"

# The welcome and finish pages' picture is the one make_icon.py draws.
bitmap=$(mktemp)
python3 data/make_icon.py --installer-bitmap "$bitmap"
cmp -s "$bitmap" build-windows/packaging/windows/zarbel-installer.bmp || stop "the installer's picture is not make_icon.py's"
[[ "$(identify -format '%w %h' "$bitmap")" == "164 314" ]] || stop "the installer's picture is not 164 x 314"
rm -f "$bitmap"
ok "installer picture"

source scripts/wine-env.sh
# Shortcuts made under Wine would otherwise become menu entries of this desktop.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
wine_env_start

shell_folder() {  # the current user's folder of that name, as a Windows path
  wine_run reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v "$1" |
    tr -d '\r' | sed -n 's/^ *[^ ].* *REG_SZ *//p'
}
unix_path() { wine_run winepath -u "$1" 2>/dev/null | tr -d '\r'; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarbel'
documents=$(shell_folder Personal)
start_menu="$(unix_path "$(shell_folder Programs)")/Zarbel.lnk"
startup="$(unix_path "$(shell_folder StartUp)")/Zarbel.lnk"
program_folder=$(unix_path 'C:\Program Files\Zarbel')
# Wine links Documents to the Unix home folder: the data folder stays in the prefix.
documents_unix=$(unix_path "$documents")
if [[ -L "$documents_unix" ]]; then rm "$documents_unix"; mkdir "$documents_unix"; fi
data_folder="$documents_unix/Zarbel"

# A shortcut's target, working folder and arguments, one a line.
expect_shortcut() {  # file, arguments
  [[ -f "$1" ]] || stop "no shortcut $1"
  local shown expected
  shown=$(python3 tests/installer/read_shortcut.py "$1")
  expected=$(printf '%s\n' 'C:\Program Files\Zarbel\zarbel.exe' "$documents\\Zarbel" "$2")
  [[ "$shown" == "$expected" ]] || stop "$1 holds"$'\n'"$shown"$'\n'"not"$'\n'"$expected"
}
# Every file under the folders given, with its checksum.
snapshot() { find "$@" -type f -print0 | sort -z | xargs -0 sha256sum; }

echo "== silent install"
wine_run "$setup" /S || stop "the installer exited with $?"
for name in zarbel.exe zarbel-cli.exe; do
  cmp "$stage/$name" "$program_folder/$name" || stop "$name installed differs"
done
[[ -f "$program_folder/uninstall.exe" ]] || stop "no uninstaller"
cmp sample/default.tpl "$data_folder/default.tpl" || stop "no sample default.tpl in the data folder"
cmp <(printf %s "$header") "$data_folder/zarbel.dat" || stop "no zarbel.dat with the header alone in the data folder"
for name in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  cmp "$stage/$name" "$program_folder/$name" || stop "no $name in the program folder"
done
expect_shortcut "$start_menu" /m
[[ ! -e "$startup" ]] || stop "the Startup shortcut is made though not asked for"
ok "files and Start-menu shortcut"

registered=$(wine_run reg query "$key" | tr -d '\r') || stop "no key $key"
for value in 'DisplayName +REG_SZ +Zarbel' "DisplayVersion +REG_SZ +$version" \
  'UninstallString +REG_SZ +"C:\\Program Files\\Zarbel\\uninstall.exe"' \
  'QuietUninstallString +REG_SZ +"C:\\Program Files\\Zarbel\\uninstall.exe" /S' \
  'DisplayIcon +REG_SZ +C:\\Program Files\\Zarbel\\zarbel.exe,0' 'Publisher +REG_SZ +Zarbel' \
  'InstallLocation +REG_SZ +C:\\Program Files\\Zarbel$' 'EstimatedSize +REG_DWORD +0x'; do
  grep -Eq "^ +$value" <<<"$registered" || stop "the key lacks /$value/:"$'\n'"$registered"
done
ok "uninstall key"

echo "== the first run, from the Start-menu shortcut"
# The shortcut's target, "Start in" and arguments, as Windows starts it; the
# clipboard's proposal added as it stands.
mapfile -t shortcut < <(python3 tests/installer/read_shortcut.py "$start_menu")
LC_ALL=ja_JP.UTF-8 timeout 120 "$WINE_LOADER" "$driver" "${shortcut[0]}" "${shortcut[1]}" first-run "${shortcut[2]}" |
  tr -d '\r' || stop "the first run from the shortcut"
url='http://example.jp/テスト'
name='http---example.jp-テスト'
expected=$(mktemp)
{ printf %s "$header"; iconv -f CP932 -t UTF-8 sample/default.tpl |
  sed -e "2s|.*|$name\r|" -e "3s|.*|$url\r|"; } | iconv -f UTF-8 -t CP932 >"$expected"
cmp -s "$expected" "$data_folder/zarbel.dat" ||
  stop "after the first run zarbel.dat holds"$'\n'"$(od -c "$data_folder/zarbel.dat")"
rm -f "$expected"
ok "the first run adds the clipboard's site to zarbel.dat"

# The user's own files: a data file under a Japanese name, a template, their
# default.tpl changed, and a data file left beside the program.
{ printf 'サイト\r\n' | iconv -f UTF-8 -t CP932; cat sample/zarbel.dat; } >"$data_folder/サイト.dat"
cp sample/news.tpl "$data_folder/news.tpl"
printf '# mine\r\n' >>"$data_folder/default.tpl"
printf 'kept\r\n' >"$program_folder/mine.dat"
before=$(snapshot "$data_folder" "$program_folder/mine.dat")

listed=$(cd "$data_folder" && wine_run "$program_folder/zarbel-cli.exe" list | iconv -f CP932 -t UTF-8 | tr -d '\r') ||
  stop "the installed zarbel-cli.exe list failed"
for name in サイト.dat default.tpl news.tpl; do
  grep -q "$name" <<<"$listed" || stop "zarbel-cli.exe list shows no $name:"$'\n'"$listed"
done
ok "installed zarbel-cli.exe list"

echo "== second install, with the Startup shortcut"
wine_run "$setup" /S /STARTUP || stop "the second install exited with $?"
[[ "$(snapshot "$data_folder" "$program_folder/mine.dat")" == "$before" ]] || stop "the second install changed the user's files"
expect_shortcut "$start_menu" /m
expect_shortcut "$startup" ""
ok "reinstall keeps the user's default.tpl and zarbel.dat; Startup shortcut"

echo "== with Zarbel running"
(cd "$data_folder" && LC_ALL=ja_JP.UTF-8 exec "$WINE_LOADER" "$program_folder/zarbel.exe") &
zarbel=$!
for try in $(seq 101); do
  ((try <= 100)) || stop "the installed zarbel.exe showed no window"
  wine_run winedbg --command "info wnd" 2>/dev/null | grep -q TZarbelForm && break
  sleep 0.2
done
installed=$(snapshot "$program_folder")
! wine_run "$setup" /S || stop "the installer replaced a running Zarbel"
# In place (_?=, unquoted, so the short name), the uninstaller runs to its
# end before it returns.
short=$(wine_run winepath -s 'C:\Program Files\Zarbel' | tr -d '\r')
! wine_run "$program_folder/uninstall.exe" /S "_?=$short" || stop "the uninstaller went on while Zarbel runs"
[[ "$(snapshot "$program_folder")" == "$installed" ]] || stop "the program folder changed while Zarbel runs"
wine_run reg query "$key" >/dev/null 2>&1 || stop "the key went while Zarbel runs"
kill "$zarbel"
wait "$zarbel" || true
ok "installer and uninstaller leave a running Zarbel alone"

echo "== silent uninstall"
# The uninstaller runs on from a copy of itself and returns at once; the
# key goes last.
wine_run "$program_folder/uninstall.exe" /S || stop "the uninstaller exited with $?"
for _ in $(seq 100); do
  wine_run reg query "$key" >/dev/null 2>&1 || break
  sleep 0.2
done
for gone in "$program_folder/zarbel.exe" "$program_folder/zarbel-cli.exe" "$program_folder/uninstall.exe" \
  "$program_folder/LICENSE.txt" "$program_folder/THIRD-PARTY-NOTICES.txt" "$start_menu" "$startup"; do
  [[ ! -e "$gone" ]] || stop "$gone is still there"
done
! wine_run reg query "$key" >/dev/null 2>&1 || stop "the key $key is still there"
[[ "$(snapshot "$data_folder" "$program_folder/mine.dat")" == "$before" ]] || stop "the uninstaller changed the user's files"
ok "uninstall removes the program, shortcuts and key, keeps the user's files"

checks_done installer
