# Wine for the Windows build's tests; source it, then call wine_env_start.
#
#   source scripts/wine-env.sh
#   wine_env_start                 # prefix, locale, desktop, wineserver, Xvfb
#   wine_run program.exe args...   # a Windows program, output as it comes
#   wine_env_stop                  # also run on exit
#
# Wine's ANSI code page follows the Unix locale: ja_JP.UTF-8 gives code page
# 932, en_US.UTF-8 code page 1252. ZARBEL_WINE_LOCALE chooses the locale
# (ja_JP.UTF-8 unless set); it may change between programs of one run. The
# prefix is made anew on each start (in build-wine/prefix unless
# ZARBEL_WINEPREFIX says otherwise), with a virtual desktop as the default
# desktop, so that hiding a window costs no wait and other programs find the
# windows. Mono and Gecko cannot be downloaded here, so Wine is told not to
# ask for them. One wineserver serves every program of the run.

wine_env_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WINE_LOADER=/usr/lib/wine/wine64
WINE_SERVER=/usr/lib/wine/wineserver
export WINEPREFIX="${ZARBEL_WINEPREFIX:-$wine_env_root/build-wine/prefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER="$WINE_LOADER"
wine_env_xvfb_pid=

wine_run() { LC_ALL="${ZARBEL_WINE_LOCALE:-ja_JP.UTF-8}" "$WINE_LOADER" "$@"; }

# The ANSI code page Wine takes from each locale the tests use.
declare -A wine_env_code_pages=([ja_JP.UTF-8]=932 [en_US.UTF-8]=1252)

wine_env_locale() {
  local name
  for name in "${!wine_env_code_pages[@]}"; do
    if locale -a 2>/dev/null | grep -qix "${name%.UTF-8}.utf8"; then continue; fi
    echo "wine-env: generating the locale $name"
    localedef -i "${name%.UTF-8}" -f UTF-8 "$name"
  done
}

# Checks that Wine's programs take the code page the locale stands for.
wine_env_check_code_page() {
  local locale="${ZARBEL_WINE_LOCALE:-ja_JP.UTF-8}"
  local expected="${wine_env_code_pages[$locale]:-}"
  local code_page
  code_page=$(wine_run reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
    sed -n 's/.*REG_SZ *\([0-9]*\).*/\1/p')
  if [[ -z "$expected" || "$code_page" != "$expected" ]]; then
    echo "wine-env: Wine's code page under $locale is '$code_page', not ${expected:-known}" >&2
    return 1
  fi
}

# A display for the virtual desktop: the one there is, or a new Xvfb.
wine_env_display() {
  if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local number=80
  while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
  export DISPLAY=":$number"
  # No reset when the last client goes (as between two Wine programs): a
  # client that connects meanwhile would be turned away.
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  wine_env_xvfb_pid=$!
  for _ in $(seq 100); do
    if xdpyinfo >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "wine-env: Xvfb did not start on $DISPLAY" >&2
  return 1
}

# Makes the prefix. A first start can fail while the server of an earlier
# run on the same prefix is still going down: then once more, afresh.
wine_env_boot() {
  local attempt
  for attempt in 1 2; do
    if wine_run wineboot -i >"$WINEPREFIX/../wineboot.log" 2>&1; then return 0; fi
    echo "wine-env: wineboot failed (attempt $attempt)" >&2
    "$WINE_SERVER" -k 2>/dev/null || true
    "$WINE_SERVER" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$WINE_SERVER" -p
  done
  tail -20 "$WINEPREFIX/../wineboot.log" >&2
  return 1
}

wine_env_start() {
  local started=$SECONDS
  trap wine_env_stop EXIT
  wine_env_locale
  wine_env_display
  # A server left by an earlier run on this prefix goes before the prefix does.
  if [[ -d "$WINEPREFIX" ]]; then "$WINE_SERVER" -k 2>/dev/null || true; fi
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$WINE_SERVER" -p
  wine_env_boot || return 1
  local keys="$WINEPREFIX/desktop.reg"
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer]' '"Desktop"="Default"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]' '"Default"="1024x768"' '' >"$keys"
  (cd "$WINEPREFIX" && wine_run regedit /S desktop.reg >/dev/null 2>&1) ||
    { echo "wine-env: the virtual desktop could not be set" >&2; return 1; }
  # The desktop is chosen when the first program starts: start afresh.
  "$WINE_SERVER" -k 2>/dev/null || true
  "$WINE_SERVER" -w 2>/dev/null || true
  "$WINE_SERVER" -p
  wine_env_fonts
  wine_env_check_code_page
  echo "wine-env: prefix $WINEPREFIX ready in $((SECONDS - started)) s (display $DISPLAY)"
}

# Wine's own stand-in for the Japanese UI fonts is monospaced and cuts the
# labels; the proportional IPA P Gothic takes their place, as on Windows.
# Wine finds the system's fonts through fontconfig.
wine_env_fonts() {
  if ! fc-list 2>/dev/null | grep 'IPAPGothic' >/dev/null; then
    echo "wine-env: the font IPAPGothic (fonts-ipafont-gothic) is missing" >&2
    return 1
  fi
  local face
  for face in 'ＭＳ Ｐゴシック' 'MS PGothic' 'MS UI Gothic'; do
    wine_run reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v "$face" /t REG_SZ /d IPAPGothic /f >/dev/null 2>&1
  done
}

wine_env_stop() {
  "$WINE_SERVER" -k 2>/dev/null || true
  if [[ -n "$wine_env_xvfb_pid" ]]; then
    kill "$wine_env_xvfb_pid" 2>/dev/null || true
    wait "$wine_env_xvfb_pid" 2>/dev/null || true
    wine_env_xvfb_pid=
  fi
}
