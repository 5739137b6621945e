#!/usr/bin/env bash
# Installs what the game and its tests need, builds everything and runs every test
# (display tests run under Xvfb). Extra arguments go to cmake.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" --tests
dir="${NAB_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$dir" -DNABTOPIA_TESTS=ON -DNABTOPIA_BENCHMARKS=ON "$@"
cd "$dir"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --no-tests=error
