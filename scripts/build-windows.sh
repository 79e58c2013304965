#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 into build-windows/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build-windows" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZARBEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-windows" -j"$(nproc)"
echo "Windows build: $(cd "$root/build-windows" && find . -name '*.exe' -not -path '*/CMakeFiles/*' | sort | tr '\n' ' ')"
