#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; quiet and quick when all are there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libglew-dev libimgui-dev nlohmann-json3-dev libstb-dev libglm-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libmpg123-dev libbox2d-dev
  xvfb xauth x11-utils x11-apps xdotool zenity libgl1-mesa-dri libglx-mesa0
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}"
  echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
