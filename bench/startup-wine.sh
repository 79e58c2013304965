#!/usr/bin/env bash
# zarbel.exe's start and first click beside a native Win32 tray program with
# the same controls (zarbel_win32_tray.exe, and zarbel_win32_tray_styled.exe
# with zarbel's manifest: visual styles; zarbel_win32_tray_japanese.exe
# with zarbel's Japanese labels and face too; zarbel_win32_tray_ordered.exe
# with those, clicking in zarbel's order: the taskbar entry's window shown
# first, then the fields filled, then the window), under one Wine prefix in the
# Japanese locale, timed from inside Wine by zarbel_win32_stopwatch.exe.
# The programs are measured interleaved, the order rotated each round; each
# figure is the median of its rounds.
#
#   bench/startup-wine.sh [BUILD]   BUILD: the Windows build folder
#                                   (default: build-windows, built when
#                                   the programs are missing)
# ZARBEL_BENCH_ROUNDS     rounds (default: 11)
# ZARBEL_BENCH_BIG_ROUNDS rounds with the 5 MB clipboard (default: 3)
# ZARBEL_BEFORE           an earlier zarbel.exe to measure beside this one
#
# Besides the time each figure has the processor time the program used
# (its Unix process's threads, from /proc): on a machine shared with other
# work it moves far less than the time does.
set -euo pipefail
exec </dev/null
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${ZARBEL_BENCH_ROUNDS:-11}"
big_rounds="${ZARBEL_BENCH_BIG_ROUNDS:-3}"
build="${1:-$root/build-windows}"
build="$(cd "$build" && pwd)"
if [[ ! -f $build/shell/zarbel.exe || ! -f $build/bench/zarbel_win32_stopwatch.exe || ! -f $build/bench/zarbel_win32_tray_ordered.exe ]]; then
  cmake --build "$build" --target zarbel zarbel_win32_tray zarbel_win32_tray_styled zarbel_win32_tray_japanese zarbel_win32_tray_ordered zarbel_win32_stopwatch -j2 >/dev/null
fi
before="${ZARBEL_BEFORE:-}"
title="Zarbel! version 1.2"

export ZARBEL_WINEPREFIX="${ZARBEL_WINEPREFIX:-$root/build-wine-bench/prefix}"
source "$root/scripts/wine-env.sh"
wine_env_start >/dev/null

scratch="$(mktemp -d /tmp/zarbel-startup-wine-XXXXXX)"
trap 'rm -rf "$scratch"; wine_env_stop' EXIT
# The programs run from one folder, which is also their working folder.
cp "$build/shell/zarbel.exe" "$scratch/zarbel.exe"
[[ -n $before ]] && cp "$before" "$scratch/zarbel-before.exe"
cp "$build/bench/zarbel_win32_tray.exe" "$build/bench/zarbel_win32_tray_styled.exe" "$build/bench/zarbel_win32_tray_japanese.exe" \
  "$build/bench/zarbel_win32_tray_ordered.exe" "$build/bench/zarbel_win32_stopwatch.exe" "$scratch/"
for i in 1 2 3; do : > "$scratch/data$i.dat"; : > "$scratch/form$i.tpl"; done
g++ -O2 -std=c++17 -o "$scratch/generate_inputs" "$root/bench/generate_inputs.cpp"
"$scratch/generate_inputs" text "$scratch/text5m" 5000000
text="$(cd "$scratch" && wine_run winepath -w text5m 2>/dev/null | tr -d '\r')"

measure() {  # figure name stopwatch-arguments...
  local figure="$1" name="$2"; shift 2
  (cd "$scratch" && wine_run zarbel_win32_stopwatch.exe "$@" 2>>"$scratch/log" | tr -d '\r') >> "$scratch/$figure.$name" ||
    { echo "failed: $figure $name" >&2; cat "$scratch/log" >&2; exit 1; }
}
plan=(zarbel)
[[ -n $before ]] && plan+=(before)
plan+=(floor styled japanese ordered)
exe_of() {
  case $1 in
    zarbel) echo zarbel.exe ;; before) echo zarbel-before.exe ;;
    floor) echo zarbel_win32_tray.exe ;; styled) echo zarbel_win32_tray_styled.exe ;;
    japanese) echo zarbel_win32_tray_japanese.exe ;; ordered) echo zarbel_win32_tray_ordered.exe ;;
  esac
}
title_of() { [[ $1 == floor || $1 == styled || $1 == japanese || $1 == ordered ]] && echo "floor window" || echo "$title"; }
# One warm-up start each, unmeasured: Wine's first start in a prefix pays
# for its own files.
for name in "${plan[@]}"; do
  (cd "$scratch" && wine_run zarbel_win32_stopwatch.exe start "$(title_of "$name")" "$(exe_of "$name")" /m >/dev/null 2>&1) || true
done
for r in $(seq 0 $((rounds - 1))); do
  count=${#plan[@]}
  for i in $(seq 0 $((count - 1))); do
    name="${plan[$(((i + r) % count))]}"
    measure start "$name" start "$(title_of "$name")" "$(exe_of "$name")" /m
    measure hidden "$name" hidden "$(title_of "$name")" "$(exe_of "$name")"
    measure click "$name" click "$(title_of "$name")" 100 "$(exe_of "$name")"
    if ((r < big_rounds)); then measure big "$name" click "$(title_of "$name")" "@$text" "$(exe_of "$name")"; fi
  done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "") }'; }
column() { cut -d' ' -f"$1" "$scratch/$2.$3" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b != "" && b > 0) printf "%.2f", a / b; else printf "-" }'; }

echo "uptime at the end: $(uptime)"
echo
printf '| figure (median of %s rounds; 5 MB: %s) | zarbel | %sfloor | styled floor | Japanese floor | ordered floor | zarbel / floor | zarbel / styled | zarbel / Japanese | zarbel / ordered |%s\n' \
  "$rounds" "$big_rounds" "$([[ -n $before ]] && echo 'before | ')" "$([[ -n $before ]] && echo ' before / styled |')"
printf '|---|---|---|---|---|---|%s---|---|---|---|%s\n' "$([[ -n $before ]] && echo '---|')" "$([[ -n $before ]] && echo '---|')"
row() {  # label column figure unit
  local z b f t j o
  z=$(column "$2" "$3" zarbel) f=$(column "$2" "$3" floor) t=$(column "$2" "$3" styled) j=$(column "$2" "$3" japanese)
  o=$(column "$2" "$3" ordered)
  if [[ -n $before ]]; then
    b=$(column "$2" "$3" before)
    printf '| %s | %s %s | %s %s | %s %s | %s %s | %s %s | %s %s | %s | %s | %s | %s | %s |\n' "$1" "$z" "$4" "$b" "$4" "$f" "$4" \
      "$t" "$4" "$j" "$4" "$o" "$4" "$(ratio "$z" "$f")" "$(ratio "$z" "$t")" "$(ratio "$z" "$j")" "$(ratio "$z" "$o")" \
      "$(ratio "$b" "$t")"
  else
    printf '| %s | %s %s | %s %s | %s %s | %s %s | %s %s | %s | %s | %s | %s |\n' "$1" "$z" "$4" "$f" "$4" "$t" "$4" "$j" "$4" \
      "$o" "$4" "$(ratio "$z" "$f")" "$(ratio "$z" "$t")" "$(ratio "$z" "$j")" "$(ratio "$z" "$o")"
  fi
}
row "start to window shown, /m" 1 start ms
row "start to window shown, /m: processor" 2 start ms
row "hidden start to icon present" 1 hidden ms
row "hidden start to icon present: processor" 2 hidden ms
row "first click to window shown, 100-byte clipboard" 2 click ms
row "first click to window answering" 3 click ms
row "first click: processor" 5 click ms
row "private memory (RssAnon) idle" 1 click KiB
row "private memory (RssAnon) shown" 4 click KiB
row "5 MB clipboard to window shown" 2 big ms
row "5 MB clipboard to window answering" 3 big ms
row "5 MB clipboard: processor" 5 big ms
