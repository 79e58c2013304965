#!/usr/bin/env bash
# End-to-end test of the program's tray icon as a StatusNotifierItem on a
# private session bus, with a watcher and host of the test's own and a
# virtual X server without an XEmbed tray. Logs and pictures go to
# build/test-artifacts/sni/. Usage: scripts/test-sni.sh [PROGRAM]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
program="${1:-$root/build/shell/zarbel}"
[[ -x "$program" ]] || "$root/scripts/build.sh"
# Debian's Python, which the D-Bus and GLib bindings are installed for.
exec /usr/bin/python3 "$root/tests/e2e/sni_tray.py" "$program" --artifacts "$root/build/test-artifacts"
