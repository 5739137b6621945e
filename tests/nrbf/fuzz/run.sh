#!/usr/bin/env bash
# Builds the save file's fuzz targets (the reader; decode, repair, write and read back)
# and runs each for a bounded time (default 60 s) from the stored corpus of real saves,
# with inputs of a few hundred kilobytes, past any real save. Usage: run.sh [seconds] [build dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec bash "$here/../../support/fuzz.sh" "$here" "${2:-$here/../../../build-fuzz}" "${1:-60}" \
  "$here/../../fixtures/nrbf/corpus" 393216 "nrbf_reader_fuzz save_fuzz"
