#!/usr/bin/env bash
# Installs what is missing, builds, and runs the sample: the runner stand-in
# starts the engine with the sample configuration and reports what it built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUV_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/samples"
"$build/bin/quvrun"
