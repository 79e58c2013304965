#!/usr/bin/env bash
# Installs what is missing, builds, and runs Zarbel on the sample working folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/sample"
exec "$root/build/cli/zarbel-cli" list
