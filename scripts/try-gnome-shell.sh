#!/usr/bin/env bash
# Zarbel in a headless GNOME Shell session on Wayland with the AppIndicator
# extension, natively and through XWayland. Not part of the test command:
# GNOME Shell is large. Installs it when missing. Screenshots and logs go to
# build/test-artifacts/gnome/. Usage: scripts/try-gnome-shell.sh [PROGRAM]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
missing=()
for package in gnome-shell gnome-shell-extension-appindicator dbus-bin; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
program="${1:-$root/build/shell/zarbel}"
[[ -x "$program" ]] || "$root/scripts/build.sh"
exec python3 "$root/tests/e2e/gnome_session.py" "$program" --artifacts "$root/build/test-artifacts/gnome"
