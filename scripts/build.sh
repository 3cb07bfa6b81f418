#!/usr/bin/env bash
# Configures and builds the project into build/ (or $QUV_BUILD_DIR).
# Extra arguments are passed to CMake's configure step, e.g. -DQUV_ASAN=ON.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUV_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" --parallel "$(nproc)"
