#!/usr/bin/env bash
# Builds libFuzzer targets of a stand-alone CMake project with clang and runs each for a
# bounded time from stored seeds; new inputs go to a scratch folder so the seeds stay as
# they are. Usage: fuzz.sh SOURCE_DIR BUILD_DIR SECONDS SEED_DIR MAX_LEN TARGET [-- LIBFUZZER_ARGS...]
set -euo pipefail
source_dir="$1" build="$2" seconds="$3" seeds="$4" max_len="$5" target_list="$6"
shift 6
[[ "${1:-}" == "--" ]] && shift

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $target_list

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$build"
for target in $target_list; do
  mkdir -p "$work/$target"
  echo "== $target"
  ./"$target" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 "$@" "$work/$target" "$seeds"
done
