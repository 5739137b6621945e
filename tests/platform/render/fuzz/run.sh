#!/usr/bin/env bash
# Builds the glTF loader's fuzz target and runs it for a bounded time (default 60 s) from
# the stored models. Usage: run.sh [seconds] [build dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec bash "$here/../../../support/fuzz.sh" "$here" "${2:-$here/../../../../build-gltf-fuzz}" "${1:-60}" \
  "$here/../../../fixtures/gltf/corpus" 65536 gltf_fuzz -- -dict="$here/gltf.dict"
