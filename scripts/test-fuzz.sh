#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and AddressSanitizer and runs each
# for a short while (ZARBEL_FUZZ_SECONDS, 60 by default), seeded from
# fuzz/corpus/. A crash or a broken invariant fails the run; its input is
# kept under build-fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${ZARBEL_FUZZ_SECONDS:-60}"
build="$root/build-fuzz"

"$root/scripts/install-deps.sh"
source "$root/scripts/checks.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 >/dev/null
mkdir -p "$build/artifacts"

for name in entry_writer site_proposal; do
  # New finds go to a scratch corpus; the seeds in the repository stay as they are.
  scratch="$build/corpus/$name"
  mkdir -p "$scratch"
  echo "== fuzzing $name for ${seconds}s"
  if ! "$build/${name}_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
      "$scratch" "$root/fuzz/corpus/$name" >"$build/$name.log" 2>&1; then
    tail -n 40 "$build/$name.log"
    stop "fuzzing $name; the input is in $build/artifacts/"
  fi
  ok "fuzzing $name: $(grep -E '^stat::number_of_executed_units|^Done' "$build/$name.log" | tr '\n' ' ')"
done
checks_done fuzz
