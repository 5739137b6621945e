#!/usr/bin/env bash
# Builds the data-file loader's fuzz target with clang and runs it for a bounded time
# (default 60 s) from the fixture data files. Usage: run.sh [seconds] [build dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-60}"
build="${2:-$here/../../../build-fuzz-data}"
corpus_seed="$here/../../fixtures/data"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target datafile_fuzz

# New inputs go to a scratch folder so the fixtures stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$build"
./datafile_fuzz -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -dict="$here/datafile.dict" -print_final_stats=1 "$work" "$corpus_seed"
