#!/usr/bin/env bash
# zarbel's start and first click beside their floors, on a virtual X server
# with a tray host (trayer) and no window manager, timed from outside by
# zarbel_x_stopwatch (the map of the window, the icon clicked through
# XTest). The programs are measured interleaved, the order rotated each
# round; each figure is the median of its rounds.
#
#   bench/startup.sh [BUILD]    BUILD: a build folder with zarbel and the
#                               bench programs (default: build-bench-window,
#                               made Release)
# ZARBEL_BENCH_ROUNDS   rounds (default: 11)
# ZARBEL_BEFORE         an earlier zarbel to measure beside this one
# ZARBEL_BENCH_CALLGRIND=1  also the instructions of each start and click,
#                       counted once under callgrind (stable where the time
#                       is not: other work shares the machine)
#
# Floors: zarbel_bare_window (a bare Qt window), zarbel_bare_tray (a bare Qt
# tray program; its idle memory), zarbel_clipboard_tray (a Qt tray program
# that shows the clipboard in a window like zarbel's on the click) and
# zarbel_clipboard_tray_japanese (the same with zarbel's Japanese labels and
# face).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${ZARBEL_BENCH_ROUNDS:-11}"
build="${1:-}"
targets=(zarbel zarbel_bare_window zarbel_bare_tray zarbel_clipboard_tray zarbel_clipboard_tray_japanese zarbel_x_stopwatch)
if [[ -z $build ]]; then
  build="$root/build-bench-window"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target "${targets[@]}" -j2 >/dev/null
fi
build="$(cd "$build" && pwd)"
stopwatch="$build/bench/zarbel_x_stopwatch"
zarbel="$build/shell/zarbel"
before="${ZARBEL_BEFORE:-}"
title="Zarbel! version 1.2"

source "$root/bench/virtual_desktop.sh"
start_virtual_desktop startup
# Working folders: a small one, and one of 100,000 entries (a tenth of
# them data files, a tenth templates).
g++ -O2 -std=c++17 -o "$scratch/generate_inputs" "$root/bench/generate_inputs.cpp"
mkdir -p "$scratch/small"
for i in $(seq 5); do : > "$scratch/small/data$i.dat"; : > "$scratch/small/form$i.tpl"; done
"$scratch/generate_inputs" folder "$scratch/large" 100000

# One measurement: a figure's name, a program's name, then the stopwatch's
# arguments; appends the stopwatch's line to the figure's file.
measure() {
  local figure="$1" name="$2" folder="$3"; shift 3
  (cd "$folder" && "$stopwatch" "$@") >> "$scratch/$figure.$name" </dev/null 2>>"$scratch/log" ||
    { echo "failed: $figure $name" >&2; cat "$scratch/log" >&2; exit 1; }
}

# The programs and what is measured of each, one line each.
plan=("zarbel")
[[ -n $before ]] && plan+=("before")
plan+=("bare_window" "bare_tray" "clipboard_tray" "clipboard_japanese")
round() {
  local name="$1" program
  case $name in
    zarbel | before)
      program="$zarbel"; [[ $name == before ]] && program="$before"
      measure start "$name" "$scratch/small" start "$title" "$program" /m
      measure click "$name" "$scratch/small" click "$title" "$program"
      measure click100k "$name" "$scratch/large" click "$title" "$program" ;;
    bare_window) measure start "$name" "$scratch/small" start "bare window" "$build/bench/zarbel_bare_window" ;;
    bare_tray)
      measure start "$name" "$scratch/small" start "bare window" "$build/bench/zarbel_bare_tray" /m
      measure idle "$name" "$scratch/small" idle - "$build/bench/zarbel_bare_tray" ;;
    clipboard_tray | clipboard_japanese)
      program="$build/bench/zarbel_clipboard_tray"; [[ $name == clipboard_japanese ]] && program+=_japanese
      measure start "$name" "$scratch/small" start "floor window" "$program" /m
      measure click "$name" "$scratch/small" click "floor window" "$program" ;;
  esac
}
for r in $(seq 0 $((rounds - 1))); do
  count=${#plan[@]}
  for i in $(seq 0 $((count - 1))); do round "${plan[$(((i + r) % count))]}"; done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "") }'; }
# column COLUMN FIGURE NAME: the median of one column of a figure's lines.
column() { [[ -f $scratch/$2.$3 ]] && cut -d' ' -f"$1" "$scratch/$2.$3" | median || true; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b != "" && b > 0) printf "%.2f", a / b; else printf "-" }'; }

echo "uptime at the end: $(uptime)"
echo
printf '| figure (median of %s rounds) | zarbel | %sfloor | zarbel / floor |%s\n' "$rounds" \
  "$([[ -n $before ]] && echo 'before | ')" "$([[ -n $before ]] && echo ' before / floor |')"
printf '|---|---|---|---|%s\n' "$([[ -n $before ]] && echo '---|---|')"
row() {  # label, zarbel figure, before figure, floor figure, floor name, unit
  local z="$2" b="$3" f="$4"
  if [[ -n $before ]]; then
    printf '| %s | %s %s | %s %s | %s %s (%s) | %s | %s |\n' "$1" "$z" "$6" "$b" "$6" "$f" "$6" "$5" "$(ratio "$z" "$f")" "$(ratio "$b" "$f")"
  else
    printf '| %s | %s %s | %s %s (%s) | %s |\n' "$1" "$z" "$6" "$f" "$6" "$5" "$(ratio "$z" "$f")"
  fi
}
b() { [[ -n $before ]] && "$@" || echo ""; }
row "start to window shown, /m" "$(column 1 start zarbel)" "$(b column 1 start before)" "$(column 1 start bare_window)" bare_window ms
row "start to window shown, /m" "$(column 1 start zarbel)" "$(b column 1 start before)" "$(column 1 start bare_tray)" "bare_tray /m" ms
row "start to window shown, /m" "$(column 1 start zarbel)" "$(b column 1 start before)" "$(column 1 start clipboard_tray)" "clipboard_tray /m" ms
row "start to window shown, /m" "$(column 1 start zarbel)" "$(b column 1 start before)" "$(column 1 start clipboard_japanese)" "clipboard_tray_japanese /m" ms
row "first click to window shown" "$(column 2 click zarbel)" "$(b column 2 click before)" "$(column 2 click clipboard_tray)" clipboard_tray ms
row "first click to window shown" "$(column 2 click zarbel)" "$(b column 2 click before)" "$(column 2 click clipboard_japanese)" clipboard_tray_japanese ms
row "first click, 100,000 entries" "$(column 2 click100k zarbel)" "$(b column 2 click100k before)" "$(column 2 click zarbel)" "zarbel, 10 entries" ms
[[ -n $before ]] && echo "(before, 10 entries: $(column 2 click before) ms)"
row "resident memory idle, 100,000 entries" "$(column 1 click100k zarbel)" "$(b column 1 click100k before)" "$(column 1 idle bare_tray)" bare_tray KiB
row "resident memory idle" "$(column 1 click zarbel)" "$(b column 1 click before)" "$(column 1 idle bare_tray)" bare_tray KiB
row "resident memory idle" "$(column 1 click zarbel)" "$(b column 1 click before)" "$(column 1 click clipboard_tray)" clipboard_tray KiB
row "resident memory idle" "$(column 1 click zarbel)" "$(b column 1 click before)" "$(column 1 click clipboard_japanese)" clipboard_tray_japanese KiB
row "resident memory shown" "$(column 3 click zarbel)" "$(b column 3 click before)" "$(column 3 click clipboard_tray)" clipboard_tray KiB

[[ ${ZARBEL_BENCH_CALLGRIND:-} == 1 ]] || exit 0
# Instructions, once each: the start to the window mapped, and the click to
# the window mapped (counters zeroed just before the click).
instructions() {  # output file: the total of callgrind's last dump
  awk '/^(summary|totals):/ { n = $2 } END { print n }' "$(ls "$1".* | sort -t. -k2 -n | tail -n 1)"
}
counted() {  # figure name folder stopwatch-arguments...
  local figure="$1" name="$2" folder="$3" mode="$4" window="$5" program="$6"; shift 6
  local out="$scratch/cg.$figure.$name"
  if [[ $mode == start ]]; then
    (cd "$folder" && ZARBEL_STOPWATCH_AFTER='sleep 0.2; callgrind_control -d $ZARBEL_STOPWATCH_PID >/dev/null' \
      "$stopwatch" start "$window" valgrind --tool=callgrind --callgrind-out-file="$out" "$program" "$@") >/dev/null 2>&1
  else
    (cd "$folder" && ZARBEL_STOPWATCH_SETTLE=20000 ZARBEL_STOPWATCH_BEFORE='callgrind_control -z $ZARBEL_STOPWATCH_PID >/dev/null' \
      ZARBEL_STOPWATCH_AFTER='sleep 0.2; callgrind_control -d $ZARBEL_STOPWATCH_PID >/dev/null' \
      "$stopwatch" click "$window" valgrind --tool=callgrind --callgrind-out-file="$out" "$program" "$@") >/dev/null 2>&1
  fi
  instructions "$out"
}
echo
echo "| instructions (callgrind, once) | zarbel | $([[ -n $before ]] && echo 'before | ')floor |"
echo "|---|---|---|$([[ -n $before ]] && echo '---|' || true)"
irow() { printf '| %s | %s | %s%s (%s) |\n' "$1" "$2" "${3:+$3 | }" "$4" "$5"; }
irow "start to window shown, /m" "$(counted start z "$scratch/small" start "$title" "$zarbel" /m)" \
  "$(b counted start b "$scratch/small" start "$title" "$before" /m)" \
  "$(counted start c "$scratch/small" start "floor window" "$build/bench/zarbel_clipboard_tray" /m)" clipboard_tray
irow "start to window shown, /m (Japanese labels)" "-" "$(b echo -)" \
  "$(counted start j "$scratch/small" start "floor window" "$build/bench/zarbel_clipboard_tray_japanese" /m)" clipboard_tray_japanese
irow "start to window shown, /m (bare window)" "-" "$(b echo -)" "$(counted start w "$scratch/small" start "bare window" "$build/bench/zarbel_bare_window")" bare_window
irow "first click to window shown" "$(counted click z "$scratch/small" click "$title" "$zarbel")" \
  "$(b counted click b "$scratch/small" click "$title" "$before")" \
  "$(counted click c "$scratch/small" click "floor window" "$build/bench/zarbel_clipboard_tray")" clipboard_tray
irow "first click to window shown (Japanese labels)" "-" "$(b echo -)" \
  "$(counted click j "$scratch/small" click "floor window" "$build/bench/zarbel_clipboard_tray_japanese")" clipboard_tray_japanese
irow "first click, 100,000 entries" "$(counted click100k z "$scratch/large" click "$title" "$zarbel")" \
  "$(b counted click100k b "$scratch/large" click "$title" "$before")" \
  "$(counted click z "$scratch/small" click "$title" "$zarbel")" "zarbel, 10 entries"
