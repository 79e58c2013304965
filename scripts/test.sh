#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, step by step in
# this order; the first step that fails ends the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

step() {  # step NAME COMMAND...
  local name="$1" started=$SECONDS
  shift
  echo "== $name"
  if ! "$@"; then
    echo "== $name: FAILED" >&2
    exit 1
  fi
  echo "== $name: passed ($((SECONDS - started)) s)"
}

step "dependencies" scripts/install-deps.sh
step "native build" scripts/build.sh
step "native suites: core, cli, gui" ctest --test-dir build -L '^(core|cli|gui)$' --output-on-failure -j"$(nproc)"
step "Windows cross build" scripts/build-windows.sh
step "end-to-end test on Xvfb" scripts/test-e2e.sh
step "tray icon as a StatusNotifierItem" scripts/test-sni.sh
step "Wayland session: sway headless" scripts/test-wayland.sh
step "fuzzers" scripts/test-fuzz.sh
step "Windows packages under Wine" scripts/test-installer.sh
step "Debian package" scripts/test-package.sh
step "sanitizers" scripts/test-sanitizers.sh
step "Windows suites under Wine" scripts/test-wine.sh
