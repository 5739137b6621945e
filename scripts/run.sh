#!/usr/bin/env bash
# Installs what the game needs, builds the game alone and starts it. Arguments go to the
# game (for example --headless where there is no display).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
dir="${NAB_BUILD_DIR:-$root/build}"
# The test frameworks may be missing here: their parts are left out where they are.
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target nabtopia >/dev/null
exec "$dir/nabtopia" --assets "$root/assets" "$@"
