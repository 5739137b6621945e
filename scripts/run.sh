#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game. Arguments go to the game
# (for example --headless where there is no display).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
dir="${NAB_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$dir" >/dev/null
exec "$dir/nabtopia" --assets "$root/assets" "$@"
