#!/usr/bin/env bash
# End-to-end test of the program zarbel on a virtual X server with a tray
# host, the real clipboard and real input. Screenshots and logs go to
# build/test-artifacts/. Usage: scripts/test-e2e.sh [PROGRAM]; by default
# the program with the test seam's layout dump, which the test reads.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
program="${1:-$root/build/tests/e2e/zarbel}"
[[ -x "$program" ]] || "$root/scripts/build.sh"
exec python3 "$root/tests/e2e/zarbel_e2e.py" "$program" --artifacts "$root/build/test-artifacts"
