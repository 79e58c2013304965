#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64: 64 bits with the tests
# into build-windows/, with the installer and the portable zip, 32 bits into
# build-windows-32/; prints their sizes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
build() {  # folder, toolchain, tests ON or OFF
  cmake -S "$root" -B "$root/$1" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$2.cmake" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DZARBEL_BUILD_TESTS="$3" -DZARBEL_VCL_BACKEND=win32 >/dev/null
  cmake --build "$root/$1" -j"$(nproc)"
}
build build-windows mingw-w64-x86_64 ON
build build-windows-32 mingw-w64-i686 OFF
for folder in build-windows build-windows-32; do
  (cd "$root/$folder" && find . \( -name '*.exe' -o -name '*.zip' \) -not -path '*/CMakeFiles/*' -not -path './tests/*' | sort |
    while read -r exe; do echo "$folder/${exe#./}: $(stat -c %s "$exe") bytes"; done)
done
