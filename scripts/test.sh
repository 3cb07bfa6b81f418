#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Rendering tests draw
# under a virtual X server that this script starts and stops itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUV_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
