#!/usr/bin/env bash
# Builds the Debian package zarbel_1.2-1_amd64.deb with CPack and checks it:
# its contents, desktop entry, metainfo, icons, manual pages and lintian;
# then installs it with apt-get, runs what it installed (zarbel from its menu
# entry, on Xvfb with a tray host, in a new user's home, where its first run
# makes the data folder and adds to zarbel.dat) and removes it again,
# comparing the file system before and after. Needs root (or sudo).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build"
[[ -x "$build/shell/zarbel" && -x "$build/cli/zarbel-cli" ]] || "$root/scripts/build.sh"
cmake --build "$build" --target zarbel_packaging_files >/dev/null

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
apt_get() {
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"
}
scratch="$(mktemp -d /tmp/zarbel-package.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
source "$root/scripts/checks.sh"

app_id=org.zarbel.Zarbel
deb="$build/zarbel_1.2-1_amd64.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
expect "cpack builds $(basename "$deb") ($(stat -c %s "$deb") bytes)" test -s "$deb"

# --- what the package holds -----------------------------------------------
expected_files() {
  echo /usr/bin/zarbel
  echo /usr/bin/zarbel-cli
  echo "/usr/share/applications/$app_id.desktop"
  echo /usr/share/doc/zarbel/THIRD-PARTY-NOTICES
  echo /usr/share/doc/zarbel/changelog.Debian.gz
  echo /usr/share/doc/zarbel/copyright
  for size in 16 22 24 32 48 64 128 256; do
    echo "/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
  echo /usr/share/man/man1/zarbel-cli.1.gz
  echo /usr/share/man/man1/zarbel.1.gz
  echo "/usr/share/metainfo/$app_id.metainfo.xml"
  echo /usr/share/zarbel/default.tpl
}
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$scratch/files"
expect "the package holds exactly the programs and their desktop integration" \
  diff <(expected_files | sort) "$scratch/files"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' && ok "dependencies come from shlibdeps: $(dpkg-deb -f "$deb" Depends)" \
  || fail "shlibdeps found no Qt dependency"
contents="$scratch/contents"
dpkg-deb -x "$deb" "$contents"

expect "desktop-file-validate passes" desktop-file-validate "$contents/usr/share/applications/$app_id.desktop"
expect "appstreamcli validate --no-net passes" \
  appstreamcli validate --no-net "$contents/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "^Icon=$app_id\$" "$contents/usr/share/applications/$app_id.desktop" \
  && ok "the desktop entry names the installed icon" || fail "the desktop entry's Icon= is not $app_id"
expect "the sample template is sample/default.tpl" cmp -s "$contents/usr/share/zarbel/default.tpl" "$root/sample/default.tpl"

# The licence: MIT in the copyright file, with the text of LICENSE, and in
# the metainfo; the third parties' notices beside it.
copyright="$contents/usr/share/doc/zarbel/copyright"
licence_ok=1
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" || licence_ok=0
[[ "$(sed -n '/^Files: \*$/,/^$/p' "$copyright" | sed -n 's/^License: //p')" == MIT ]] || licence_ok=0
# The stand-alone License: paragraph, after a blank line.
diff -q <(awk 'on { print } prev == "" && $0 == "License: MIT" { on = 1 } { prev = $0 }' "$copyright" |
          sed 's/^ //; s/^\.$//') \
  <(sed '1,4d' "$root/LICENSE") >/dev/null || licence_ok=0
grep -q '<project_license>MIT</project_license>' "$contents/usr/share/metainfo/$app_id.metainfo.xml" || licence_ok=0
cmp -s "$contents/usr/share/doc/zarbel/THIRD-PARTY-NOTICES" "$root/THIRD-PARTY-NOTICES" || licence_ok=0
((licence_ok)) && ok "MIT in the copyright file (with LICENSE's text) and the metainfo; THIRD-PARTY-NOTICES installed" \
  || fail "the licence files"

# The icons are what data/make_icon.py draws, MAINICON's 32 px among them,
# each a PNG of its own size.
python3 "$root/data/make_icon.py" --out "$scratch/drawn"
icons_ok=1
for size in 16 22 24 32 48 64 128 256; do
  installed="$contents/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  cmp -s "$scratch/drawn/icons/zarbel-$size.png" "$root/data/icons/zarbel-$size.png" || { icons_ok=0; echo "# data/icons/zarbel-$size.png is not what make_icon.py draws"; }
  cmp -s "$installed" "$root/data/icons/zarbel-$size.png" || icons_ok=0
  [[ "$(identify -format '%w %h' "$installed")" == "$size $size" ]] || { icons_ok=0; echo "# icon $size is not $size x $size"; }
done
cmp -s "$scratch/drawn/mainicon.png" "$root/data/mainicon.png" || icons_ok=0
cmp -s "$root/data/icons/zarbel-32.png" "$root/data/mainicon.png" || icons_ok=0
((icons_ok)) && ok "the icons at 8 sizes are drawn by make_icon.py, the 32 px one is MAINICON" || fail "the icons"

# Manual pages: no warnings from man, and every exit status zarbel-cli's
# sources give is listed in zarbel-cli(1).
man_warnings="$(for page in zarbel zarbel-cli; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$contents/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null
done)"
expect "the manual pages format without warnings" test -z "$man_warnings"
[[ -z "$man_warnings" ]] || echo "$man_warnings"
statuses="$( { grep -hoE '\bExit[A-Za-z]+ = [0-9]+' "$root"/cli/*.h "$root"/cli/*.cpp | grep -oE '[0-9]+$'
               grep -hoE '\breturn [0-9]+;' "$root"/cli/*.cpp | grep -oE '[0-9]+'; } | sort -nu)"
listed="$(zcat "$contents/usr/share/man/man1/zarbel-cli.1.gz" |
          sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' | awk 'prev == ".TP" && /^\.B [0-9]+$/ { print $2 } { prev = $0 }' | sort -nu)"
missing="$(comm -23 <(echo "$statuses") <(echo "$listed") | tr '\n' ' ')"
expect "zarbel-cli(1) lists every exit status of zarbel-cli ($(echo $statuses))" test -z "$missing"
[[ -z "$missing" ]] || echo "# not in zarbel-cli(1): $missing"

lintian --fail-on error "$deb" 2>/dev/null | tee "$scratch/lintian" || true
if grep -q '^E:' "$scratch/lintian"; then fail "lintian reports errors"; else ok "lintian reports no error"; fi

# --- install, run, remove ------------------------------------------------
snapshot() { find /usr /etc /opt -xdev 2>/dev/null | LC_ALL=C sort; }
if dpkg-query -W -f='${Status}' zarbel 2>/dev/null | grep -q 'install ok installed'; then
  apt_get remove zarbel >/dev/null
fi
snapshot >"$scratch/before"
apt_get install "$deb" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
ok "apt-get install ./$(basename "$deb")"
snapshot >"$scratch/installed"
dpkg-query -L zarbel | LC_ALL=C sort >"$scratch/listed"
# Trigger-made caches of the icon theme and the menus may appear as well.
caches='^/usr/share/(icons/hicolor/icon-theme\.cache|applications/mimeinfo\.cache)$'
added="$(LC_ALL=C comm -13 "$scratch/before" "$scratch/installed" | LC_ALL=C comm -23 - "$scratch/listed" | grep -vE "$caches" || true)"
foreign() { # the paths among $1 that another package owns: a concurrent install
  local path
  while read -r path; do
    if [[ -n "$path" ]] && ! dpkg -S "$path" >/dev/null 2>&1; then echo "$path"; fi
  done <<<"$1"
}
stray="$(foreign "$added")"
expect "the install adds nothing beyond the package's own files" test -z "$stray"
[[ -z "$stray" ]] || echo "$stray" | sed 's/^/#   added: /'

cli_folder="$scratch/cli"
mkdir -p "$cli_folder"
(cd "$cli_folder" && /usr/bin/zarbel-cli reset >/dev/null)
expect "the installed zarbel-cli writes zarbel.dat in its working folder" \
  cmp -s "$cli_folder/zarbel.dat" <(printf 'QuelmarDat20\r\n0\r\n')
list="$(/usr/bin/zarbel-cli -C "$cli_folder" list)"
expect "the installed zarbel-cli lists it as the default data file" grep -qx '\* zarbel.dat' <<<"$list"
man_text="$(MANWIDTH=80 man zarbel-cli 2>/dev/null | col -b || true)"
expect "man zarbel-cli shows the installed page" grep -q 'EXIT STATUS' <<<"$man_text"

help="$(env -u DISPLAY /usr/bin/zarbel --help)"
expect "zarbel --help names --user-folder, without a display" grep -q -- '--user-folder' <<<"$help"
man_text="$(MANWIDTH=80 man zarbel 2>/dev/null | col -b || true)"
expect "man zarbel describes --user-folder" grep -q -- '--user-folder' <<<"$man_text"

gui_status=0
python3 "$root/tests/package/launch_installed.py" "/usr/share/applications/$app_id.desktop" /usr/bin/zarbel \
  /usr/share/zarbel/default.tpl --artifacts "$build/test-artifacts" || gui_status=$?
expect "the installed zarbel's first run from its menu entry adds to a new data folder" test "$gui_status" -eq 0

apt_get remove zarbel >"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log"; exit 1; }
ok "apt-get remove zarbel"
snapshot >"$scratch/after"
gone="$(LC_ALL=C comm -23 "$scratch/before" "$scratch/after")"
left="$(LC_ALL=C comm -13 "$scratch/before" "$scratch/after" | grep -vE "$caches" || true)"
expect "the removal takes nothing that was there before" test -z "$gone"
[[ -z "$gone" ]] || echo "$gone" | sed 's/^/#   gone: /'
stray="$(foreign "$left")"
expect "the removal leaves none of the package's files or folders" test -z "$stray"
[[ -z "$stray" ]] || echo "$stray" | sed 's/^/#   left: /'

checks_done "the package $(basename "$deb")"
