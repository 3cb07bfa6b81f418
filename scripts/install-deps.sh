#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the sample need;
# packages already present are left alone, and nothing runs when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld clang-14 libclang-rt-14-dev
  libopenscenegraph-dev openscenegraph
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libx11-dev libgl-dev libxi-dev libxrandr-dev libxtst-dev libxss-dev libxfixes-dev
  libpugixml-dev python3.11-dev libre2-dev libjsoncpp-dev nettle-dev libcal3d12-dev libasound2-dev
  libfribidi-dev libfontconfig-dev libxft-dev fonts-liberation fonts-dejavu-core
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev ffmpeg
  xvfb xauth x11-apps xdotool locales iproute2
)

# The face-file tests read numbers under a comma locale.
ensure_test_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
      sudo="sudo"
    fi
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: the de_DE.UTF-8 locale could not be made" >&2
  fi
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_locale
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_test_locale
