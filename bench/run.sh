#!/usr/bin/env bash
# Benchmarks of the core through zarbel-cli, each against a standard tool
# doing the same job, measured side by side in the same run. Prints every
# ratio with its target and exits non-zero when a target is missed.
#
#   bench/run.sh              build (Release, build-bench/), generate, measure
#
# ZARBEL_BENCH_BUILD   build folder            (default: build-bench)
# ZARBEL_BENCH_DATA    generated inputs        (default: /tmp/zarbel-bench)
# ZARBEL_BENCH_RUNS    timed runs per command  (default: 7, at least 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARBEL_BENCH_BUILD:-$root/build-bench}"
data="${ZARBEL_BENCH_DATA:-/tmp/zarbel-bench}"
runs="${ZARBEL_BENCH_RUNS:-7}"
((runs >= 5)) || runs=5

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZARBEL_BUILD_TESTS=OFF -DZARBEL_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target zarbel-cli -j2 >/dev/null
cli="$build/cli/zarbel-cli"

# Inputs: made once per generator version, the same bytes every time.
mkdir -p "$data"
generator="$data/generate_inputs"
if [[ ! -x "$generator" || "$root/bench/generate_inputs.cpp" -nt "$generator" ]]; then
  g++ -O2 -std=c++17 -o "$generator" "$root/bench/generate_inputs.cpp"
  rm -rf "$data/inputs"
fi
inputs="$data/inputs"
if [[ ! -e "$inputs/done" ]]; then
  echo "generating inputs in $inputs"
  rm -rf "$inputs" && mkdir -p "$inputs/work"
  "$generator" template "$inputs/work/big.tpl" $((256 << 20))
  "$generator" template "$inputs/work/small.tpl" $((16 << 20))
  "$generator" folder "$inputs/folder10k" 10000
  "$generator" folder "$inputs/folder100k" 100000
  "$generator" text "$inputs/text100.txt" 100000000
  "$generator" text "$inputs/text25.txt" 25000000
  touch "$inputs/done"
fi
# Added later than the others, so made on its own when missing.
[[ -e "$inputs/text1000.txt" ]] || "$generator" text "$inputs/text1000.txt" 1000000000
work="$inputs/work"

failed=0
report=()

# Median wall time in seconds of each command of a hyperfine run, in order.
medians() { tail -n +2 "$1" | cut -d, -f4; }

# check NAME VALUE OP TARGET UNIT: prints the figure and whether it meets its target.
check() {
  local name="$1" value="$2" op="$3" target="$4" unit="$5" verdict=ok
  awk -v v="$value" -v t="$target" -v op="$op" 'BEGIN { exit !((op == "<=") ? v <= t : v >= t) }' || verdict=MISSED
  [[ $verdict == ok ]] || failed=1
  printf '%-58s %10s %s (target %s %s) %s\n' "$name" "$value" "$unit" "$op" "$target" "$verdict"
  report+=("| $name | $value $unit | $op $target | $verdict |")
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# Peak resident memory in KiB of a command, the largest of three runs.
peak_kib() {
  local peak=0 kib
  for _ in 1 2 3; do
    # The last line of the command's error stream is time's figure.
    kib=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1)
    ((kib > peak)) && peak=$kib
  done
  echo "$peak"
}

# The same for a command that reads standard input: from the file, or
# through a pipe from it.
peak_kib_reading() {  # file|pipe INPUT command...
  local how="$1" input="$2" peak=0 kib
  shift 2
  for _ in 1 2 3; do
    if [[ $how == file ]]; then
      kib=$(/usr/bin/time -f '%M' "$@" <"$input" 2>&1 >/dev/null | tail -n 1)
    else
      kib=$(cat "$input" | /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1)
    fi
    ((kib > peak)) && peak=$kib
  done
  echo "$peak"
}

hyper() { hyperfine --style none --warmup 2 --runs "$runs" "$@" >/dev/null; }

echo "== add: 256 MiB template, the data file removed before every run"
cd "$work"
add="$cli add --name bench --url http://bench/ --data out.dat --template big.tpl"
hyper --prepare 'rm -f out.dat' --export-csv "$data/add.csv" \
  "$add" "cat big.tpl >> out.dat" "tr -d '\r' < big.tpl | sed 's/\$/\r/' >> out.dat"
mapfile -t t < <(medians "$data/add.csv")
echo "median s: add ${t[0]}  cat ${t[1]}  tr|sed ${t[2]}"
check "add / cat (256 MiB template)" "$(ratio "${t[0]}" "${t[1]}")" "<=" 2.2 "x"
check "add / tr|sed (256 MiB template)" "$(ratio "${t[0]}" "${t[2]}")" "<=" 0.3 "x"

echo "== add: peak memory, 16 MiB and 256 MiB templates"
rm -f out.dat
small_kib=$(peak_kib "$cli" add --name bench --url http://bench/ --data out.dat --template small.tpl)
rm -f out.dat
big_kib=$(peak_kib "$cli" add --name bench --url http://bench/ --data out.dat --template big.tpl)
rm -f out.dat
check "add peak memory, 256 MiB template" "$big_kib" "<=" 8192 "KiB"
check "add peak memory, 16 MiB template" "$small_kib" "<=" 8192 "KiB"
check "add peak memory growth 16 -> 256 MiB" "$((big_kib > small_kib ? big_kib - small_kib : small_kib - big_kib))" "<=" 1024 "KiB"

echo "== list: 100,000-entry folder"
folder="$inputs/folder100k"
hyper --export-csv "$data/list.csv" \
  "$cli -C $folder list" "find $folder -maxdepth 1 \\( -iname '*.dat' -o -iname '*.tpl' \\)"
mapfile -t t < <(medians "$data/list.csv")
echo "median s: list ${t[0]}  find ${t[1]}"
check "list / find (100,000 entries)" "$(ratio "${t[0]}" "${t[1]}")" "<=" 0.2 "x"
check "list peak memory (100,000 entries)" "$(peak_kib "$cli" -C "$folder" list)" "<=" 8192 "KiB"
hyper --export-csv "$data/list10k.csv" \
  "$cli -C $inputs/folder10k list" "find $inputs/folder10k -maxdepth 1 \\( -iname '*.dat' -o -iname '*.tpl' \\)"
mapfile -t t < <(medians "$data/list10k.csv")
echo "median s (10,000 entries, no target): list ${t[0]}  find ${t[1]}  ratio $(ratio "${t[0]}" "${t[1]}")"

echo "== propose: 25 MB and 100 MB texts from standard input"
hyper --export-csv "$data/propose.csv" \
  "$cli propose - < $inputs/text25.txt" "$cli propose - < $inputs/text100.txt"
mapfile -t t < <(medians "$data/propose.csv")
rate25=$(awk -v s="${t[0]}" 'BEGIN { printf "%.0f", 25 / s }')
rate100=$(awk -v s="${t[1]}" 'BEGIN { printf "%.0f", 100 / s }')
echo "median s: 25 MB ${t[0]}  100 MB ${t[1]}"
check "propose throughput, 100 MB text" "$rate100" ">=" 500 "MB/s"
# Linear: four times the text takes at most five times as long.
check "propose time 100 MB / 25 MB" "$(ratio "${t[1]}" "${t[0]}")" "<=" 5 "x"

echo "== propose: peak memory against the text's own size"
# The text is held once, in code page 932 (no longer than the UTF-8 read).
peak_ratio() { ratio "$(($(peak_kib_reading "$1" "$2" "$cli" propose -) * 1024))" "$(stat -c %s "$2")"; }
check "propose peak memory / text size, 100 MB text from a file" "$(peak_ratio file "$inputs/text100.txt")" "<=" 1.2 "x"
check "propose peak memory / text size, 1 GB text from a file" "$(peak_ratio file "$inputs/text1000.txt")" "<=" 1.1 "x"
check "propose peak memory / text size, 1 GB text through a pipe" "$(peak_ratio pipe "$inputs/text1000.txt")" "<=" 1.15 "x"

echo
echo "| figure | measured | target | |"
echo "|---|---|---|---|"
printf '%s\n' "${report[@]}"
if ((failed)); then
  echo "some targets were missed" >&2
  exit 1
fi
echo "every target met"
