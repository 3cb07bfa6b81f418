#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tour of the toolkit
# (data/samples/world.py) through the runner stand-in; once the script says
# it is ready the window is grabbed with xwd and saved as sample.png. Without
# a display it runs under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUV_BUILD_DIR:-$root/build}"
if [ -z "${QUV_SAMPLE_BUILT:-}" ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh"
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env QUV_SAMPLE_BUILT=1 "$0" "$@"
fi
cd "$root"
log="$(mktemp)"
dump="$(mktemp --suffix=.xwd)"
trap 'rm -f "$dump" "$log"' EXIT
# The tour prints "tour ready" once all of it is in place and ends by itself
# a few seconds later; the window is grabbed at that line.
"$build/bin/quvrun" data/samples/world.py > >(tee "$log") 2>&1 &
runner=$!
grabbed=""
for _ in $(seq 1 240); do
  sleep 0.25
  if grep -qx 'tour ready' "$log"; then
    xwd -silent -name world -out "$dump" 2>/dev/null && grabbed=1
    break
  fi
  kill -0 "$runner" 2>/dev/null || break
done
status=0
wait "$runner" || status=$?
if [ -n "$grabbed" ]; then
  python3 "$root/scripts/xwd_to_png.py" "$dump" "$root/sample.png"
  echo "Saved $root/sample.png"
else
  echo "** The sample's window could not be grabbed" >&2
  status=1
fi
exit "$status"
