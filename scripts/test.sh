#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Rendering tests draw
# under a virtual X server that this script starts and stops itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUV_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
# Most tests spend their time waiting for frames, child programs and the X
# server rather than computing: two at a time per core keep the cores busy.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure --parallel "$((2 * $(nproc)))" --timeout 300

# Fuzzing: a build folder of its own made with clang-14 and libFuzzer (fuzz/);
# every target runs 10 s on a temporary copy of its seeds, fuzz/<name>/, in a
# private network when the system allows one (targets may bind fixed ports).
fuzz_build="${QUV_FUZZ_BUILD_DIR:-$root/build-fuzz}"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUV_FUZZ=ON
cmake --build "$fuzz_build" --parallel "$(nproc)"
# Each run is one process on one core: as many run at once as there are cores.
run_target() {
  local program=$1 name corpus
  name="${program##*/fuzz_}"
  corpus="$(mktemp -d)"
  cp -r "$root/fuzz/$name/." "$corpus/"
  if ! "$root/tests/support/private-network.sh" "$program" -max_total_time=10 "$corpus" > "$corpus.log" 2>&1; then
    tail -n 60 "$corpus.log"
    rm -rf "$corpus" "$corpus.log"
    echo "fuzz_$name failed" >&2
    return 1
  fi
  echo "fuzz_$name: $(grep -c . "$corpus.log") lines of output, no finding"
  rm -rf "$corpus" "$corpus.log"
}
failed=0
running=0
for program in "$fuzz_build"/bin/fuzz_*; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$program" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
