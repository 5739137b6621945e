#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run; with --tests, also what
# only the tests, benchmarks, sanitizer and fuzzing runs need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

GAME_PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  # engine libraries
  nlohmann-json3-dev libglm-dev libbullet-dev
  libsdl2-dev libepoxy-dev libtinygltf-dev libstb-dev libpng-dev
  libfreetype-dev libfontconfig-dev librsvg2-dev libcairo2-dev
  libvorbis-dev libogg-dev
  # the GL driver that draws the window
  libgl1-mesa-dri libegl1
  # fonts the interface draws with
  fonts-noto-cjk fonts-dejavu-core
)

TEST_PACKAGES=(
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev
  # clang with its sanitizer and fuzzer runtimes, llvm-symbolizer for their reports
  clang libclang-rt-14-dev llvm
  # windowless GL for the tests that draw
  xvfb xauth libegl-dev libgles-dev mesa-utils
  # peer for the save-file format
  mono-mcs mono-runtime libmono-system-runtime-serialization4.0-cil
)

packages=("${GAME_PACKAGES[@]}")
case "${1:-}" in
  --tests) packages+=("${TEST_PACKAGES[@]}") ;;
  "") ;;
  *) echo "usage: setup.sh [--tests]" >&2; exit 2 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${packages[@]}"; do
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
