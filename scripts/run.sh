#!/usr/bin/env bash
# Installs what is missing, builds, and starts "zarbel /m" on the sample
# working folder. Without a display it runs on a virtual X server with a tray
# host, saves a screenshot of the window and says where.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
program="$root/build/shell/zarbel"
cd "$root/sample"

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec "$program" /m
fi

artifacts="$root/build/run-artifacts"
mkdir -p "$artifacts"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

number=90
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
export DISPLAY=":$number"
# No reset when the last client goes: one that connects meanwhile is turned away.
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >"$artifacts/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
trayer --edge top --align right --widthtype request --height 24 >"$artifacts/trayer.log" 2>&1 &
pids+=($!)
sleep 1

"$program" /m >"$artifacts/zarbel.log" 2>&1 &
pids=("$!" "${pids[@]}")
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zarbel! version 1\.2$' | head -n 1)
sleep 1
import -window "$window" "$artifacts/zarbel.png"
import -window root "$artifacts/screen.png"
echo "zarbel /m runs on the virtual display $DISPLAY in $root/sample"
echo "screenshot of the window: $artifacts/zarbel.png (whole screen: $artifacts/screen.png)"
if [[ -t 0 ]]; then
  read -r -p "Press Enter to end it. "
fi
