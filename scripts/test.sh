#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (display tests run under Xvfb).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
dir="${NAB_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$dir" "$@"
cd "$dir"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600
