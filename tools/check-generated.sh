#!/usr/bin/env bash
# Regenerates every generated data file into a scratch folder and fails on any difference
# from the committed files: a generator changed without its output committed, output
# edited by hand, or files left over from items the generator no longer writes.
#
#   tools/check-generated.sh [build dir]     (default: build; the targets are built there)
#
# A generator registers with one line below:
#   generator NAME TARGET OUTPUT
# TARGET is the CMake target of its program, OUTPUT the folder under the repository that
# it is given as its only argument. Its program is run as `<program> <scratch>/OUTPUT`.
# The folders it writes files into, cut to at most two levels below OUTPUT, are its own:
# they must match the committed copies exactly, with no file more or less.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"

names=() targets=() outputs=()
generator() { names+=("$1"); targets+=("$2"); outputs+=("$3"); }

generator cabinets cabinetgen assets
generator sounds soundgen assets/sounds

cmake --build "$build" --target "${targets[@]}" >/dev/null

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0
for i in "${!names[@]}"; do
  name="${names[$i]}" target="${targets[$i]}" output="${outputs[$i]}"
  program="$(find "$build" -type f -name "$target" -perm -u+x | head -n 1)"
  if [[ -z "$program" ]]; then
    echo "generated files: no program for $target in $build" >&2
    exit 1
  fi
  out="$scratch/$name/$output"
  mkdir -p "$out"
  if ! "$program" "$out" >"$scratch/$name.log" 2>&1; then
    echo "generated files: $name ($target) failed:" >&2
    cat "$scratch/$name.log" >&2
    failed=1
    continue
  fi
  # What the generator owns: the folders it wrote into, at most two levels down.
  mapfile -t owned < <(cd "$out" && find . -mindepth 1 -type f | sed 's|^\./||' |
    awk -F/ '{ if (NF > 2) print $1 "/" $2; else if (NF == 2) print $1; else print "." }' | sort -u)
  if [[ ${#owned[@]} -eq 0 ]]; then
    echo "generated files: $name wrote nothing" >&2
    failed=1
    continue
  fi
  for path in "${owned[@]}"; do
    if ! diff -rq "$out/$path" "$root/$output/$path" >"$scratch/diff" 2>&1; then
      [[ "$path" == . ]] && path="(all of it)"
      echo "generated files: $name: $output/$path differs from what $target writes:" >&2
      sed "s|$scratch/$name/||g; s|$root/||g" "$scratch/diff" | head -n 20 >&2
      failed=1
    fi
  done
  [[ $failed -eq 0 ]] && echo "generated files: $name reproduces the committed files under $output (${#owned[@]} folders)"
done
if [[ $failed -ne 0 ]]; then
  echo "generated files: regenerate with the generator's target (cmake --build build --target <name>) and commit" >&2
  exit 1
fi
