#!/usr/bin/env bash
# Builds the save file's fuzz targets with clang and runs each for a bounded time (default
# 60 s) from the stored corpus of real saves. Usage: run.sh [seconds] [build dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-60}"
build="${2:-$here/../../../build-fuzz}"
corpus_seed="$here/../../fixtures/nrbf/corpus"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target nrbf_reader_fuzz save_fuzz

# New inputs go to a scratch folder so the stored seeds stay as they are. Inputs reach a
# few hundred kilobytes, past any real save.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$build"
for target in nrbf_reader_fuzz save_fuzz; do
  mkdir -p "$work/$target"
  echo "== $target"
  ./"$target" -max_total_time="$seconds" -max_len=393216 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 "$work/$target" "$corpus_seed"
done
