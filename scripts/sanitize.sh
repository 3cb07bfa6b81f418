#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (asan) or ThreadSanitizer (tsan) into build-asan/
# or build-tsan/ (or $QUV_BUILD_DIR), and runs every test there under a
# virtual X server. Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
case "${1:-}" in
  asan) option=-DQUV_ASAN=ON ;;
  tsan) option=-DQUV_TSAN=ON ;;
  *)
    echo "usage: $0 asan|tsan [CMake options]" >&2
    exit 2
    ;;
esac
export QUV_BUILD_DIR="${QUV_BUILD_DIR:-$root/build-$1}"
shift
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$option" "$@"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$QUV_BUILD_DIR" --output-on-failure --parallel "$(nproc)" --timeout 300
