#!/usr/bin/env bash
# End-to-end test of the program zarbel in a headless sway session with
# waybar's tray, natively on Wayland and through XWayland. Screenshots and
# logs go to build/test-artifacts/wayland/. Usage: scripts/test-wayland.sh [PROGRAM]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
program="${1:-$root/build/shell/zarbel}"
[[ -x "$program" ]] || "$root/scripts/build.sh"
exec python3 "$root/tests/e2e/sway_session.py" "$program" --artifacts "$root/build/test-artifacts/wayland"
