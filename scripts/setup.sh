#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev
  # engine libraries
  nlohmann-json3-dev libglm-dev libbullet-dev
  libsdl2-dev libepoxy-dev libtinygltf-dev libstb-dev libpng-dev
  libfreetype-dev libfontconfig-dev librsvg2-dev libcairo2-dev
  libvorbis-dev libogg-dev
  # fonts the interface draws with
  fonts-noto-cjk fonts-dejavu-core
  # windowless GL for tests and CI
  xvfb xauth libgl1-mesa-dri libegl1 libegl-dev libgles-dev mesa-utils
  # peer for the save-file format
  mono-mcs mono-runtime libmono-system-runtime-serialization4.0-cil
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
