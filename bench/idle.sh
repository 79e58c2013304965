#!/usr/bin/env bash
# zarbel beside a bare Qt 6 program with a tray icon (zarbel_bare_tray), on
# a virtual X server with a tray host: resident memory idle after docking,
# and the time from start to the window shown with "/m". Medians of RUNS.
#
#   bench/idle.sh [BUILD]     BUILD: a build folder with both programs
#                             (default: build-bench-window, made Release)
# ZARBEL_BENCH_RUNS    runs per figure (default: 10)
# ZARBEL_PROGRAM       the zarbel to measure (default: BUILD/shell/zarbel)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${ZARBEL_BENCH_RUNS:-10}"
build="${1:-}"
if [[ -z $build ]]; then
  build="$root/build-bench-window"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target zarbel zarbel_bare_tray -j2 >/dev/null
fi
build="$(cd "$build" && pwd)"
zarbel="${ZARBEL_PROGRAM:-$build/shell/zarbel}"
bare="$build/bench/zarbel_bare_tray"

source "$root/bench/virtual_desktop.sh"
start_virtual_desktop idle
mkdir -p "$scratch/work"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }

# Resident KiB of a program started hidden, idle for three seconds: its icon
# docks within the first.
idle_rss() {
  (cd "$scratch/work" && exec "$@") >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

# Seconds from the start to a window of that name mapped.
start_to_window() {
  local name="$1"; shift
  local start; start=$(now)
  (cd "$scratch/work" && exec "$@") >/dev/null 2>&1 &
  local pid=$!
  until xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do sleep 0.005; done
  local end; end=$(now)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

for _ in $(seq "$runs"); do idle_rss "$zarbel"; done | median > "$scratch/zarbel-rss"
for _ in $(seq "$runs"); do idle_rss "$bare"; done | median > "$scratch/bare-rss"
for _ in $(seq "$runs"); do start_to_window "Zarbel! version 1.2" "$zarbel" /m; done | median > "$scratch/zarbel-start"
for _ in $(seq "$runs"); do start_to_window "bare window" "$bare" /m; done | median > "$scratch/bare-start"

z=$(cat "$scratch/zarbel-rss") b=$(cat "$scratch/bare-rss")
zs=$(cat "$scratch/zarbel-start") bs=$(cat "$scratch/bare-start")
printf '| figure (median of %s) | zarbel | bare Qt tray program | ratio |\n|---|---|---|---|\n' "$runs"
awk -v z="$z" -v b="$b" 'BEGIN { printf "| resident memory idle after docking | %.1f MiB | %.1f MiB | %.2f x |\n", z / 1024, b / 1024, z / b }'
awk -v z="$zs" -v b="$bs" 'BEGIN { printf "| start to window shown with /m | %.3f s | %.3f s | %.2f x |\n", z, b, z / b }'
