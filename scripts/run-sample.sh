#!/usr/bin/env bash
# Installs what is missing, builds, and runs the sample world
# (data/samples/world.py) through the runner stand-in; while its frames are
# drawn the window is grabbed with xwd and saved as sample.png. Without a
# display it runs under a virtual X server.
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
"$build/bin/quvrun" data/samples/world.py &
runner=$!
dump="$(mktemp --suffix=.xwd)"
trap 'rm -f "$dump"' EXIT
# The script draws for about three seconds; grab once the window shows.
grabbed=""
for _ in $(seq 1 40); do
  sleep 0.25
  if xwd -silent -name world -out "$dump" 2>/dev/null; then
    sleep 0.5
    xwd -silent -name world -out "$dump" 2>/dev/null || true
    grabbed=1
    break
  fi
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
