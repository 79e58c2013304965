#!/usr/bin/env bash
# Runs a Windows program under Wine: the Windows build's ctest runs its
# suites through it. In a run that scripts/test-wine.sh prepared
# (ZARBEL_WINE_READY=1), in its prefix and on its desktop; otherwise in a
# prefix and on an Xvfb of its own, made for the program and removed after
# it. ZARBEL_WINE_LOCALE chooses the locale, as in scripts/wine-env.sh.
#   scripts/wine-exec.sh build-windows/tests/core/zarbel_core_tests.exe
set -euo pipefail
exec </dev/null  # no Windows program here reads a terminal's input
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ "${ZARBEL_WINE_READY:-}" == 1 ]]; then
  exec env LC_ALL="${ZARBEL_WINE_LOCALE:-ja_JP.UTF-8}" "${WINELOADER:-/usr/lib/wine/wine64}" "$@"
fi
ZARBEL_WINEPREFIX="$(mktemp -d /tmp/zarbel-wine.XXXXXX)"
export ZARBEL_WINEPREFIX
unset DISPLAY  # a desktop of its own, as in a run of scripts/test-wine.sh
source "$root/scripts/wine-env.sh"
wine_env_start >/dev/null
cleanup() { wine_env_stop; rm -rf "$ZARBEL_WINEPREFIX"; }
trap cleanup EXIT  # after the start, whose own trap stops Wine alone
wine_run "$@"
