#!/usr/bin/env bash
# The window's figures on a virtual X server: the time from the icon's left
# button to the window shown with the proposal from a large clipboard that
# another program (xclip) owns, and the peak resident memory of that
# process. Each figure is the median of RUNS processes.
#
#   bench/window.sh [BUILD]     BUILD: a build folder with zarbel_window_bench
#                               (default: build-bench-window, made Release)
# ZARBEL_BENCH_RUNS    processes per size  (default: 5)
# ZARBEL_BENCH_SIZES   text sizes in bytes (default: 1000000 10000000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${ZARBEL_BENCH_RUNS:-5}"
sizes="${ZARBEL_BENCH_SIZES:-1000000 10000000}"
build="${1:-}"
if [[ -z $build ]]; then
  build="$root/build-bench-window"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target zarbel_window_bench -j2 >/dev/null
fi
bench="$(cd "$build" && pwd)/bench/zarbel_window_bench"

scratch="$(mktemp -d /tmp/zarbel-window-bench-XXXXXX)"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$scratch"; }
trap cleanup EXIT
g++ -O2 -std=c++17 -o "$scratch/generate_inputs" "$root/bench/generate_inputs.cpp"

for display in $(seq 150 199); do [[ -e /tmp/.X11-unix/X$display ]] || break; done
Xvfb ":$display" -nolisten tcp -screen 0 1024x768x24 -dpi 96 >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '| clipboard | window shown after (median of %s) | peak resident memory | peak / text |\n' "$runs"
printf '|---|---|---|---|\n'
for size in $sizes; do
  "$scratch/generate_inputs" text "$scratch/text" "$size"
  xclip -quiet -selection clipboard -i < "$scratch/text" >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.3
  : > "$scratch/results"
  for _ in $(seq "$runs"); do (cd "$scratch" && "$bench") >> "$scratch/results" 2>"$scratch/log" || { cat "$scratch/log" >&2; exit 1; }; done
  seconds=$(cut -d' ' -f1 "$scratch/results" | median)
  peak=$(cut -d' ' -f2 "$scratch/results" | median)
  field=$(cut -d' ' -f3 "$scratch/results" | median)
  [[ $field -gt $((size / 2)) ]] || { echo "the URL field holds $field bytes of $size" >&2; exit 1; }
  awk -v s="$size" -v t="$seconds" -v p="$peak" \
    'BEGIN { printf "| %g MB | %.3f s | %.0f MiB | %.1f x |\n", s / 1e6, t, p / 1024, p * 1024 / s }'
done
