#!/usr/bin/env bash
# Usage: scripts/moved-tree-test.sh [--dry] [BUILD_DIR [MOST_STEPS]]
# Copies this checkout with its built tree BUILD_DIR (build by default; it
# must be built and up to date) to a scratch folder, builds the copy as `make`
# does (scripts/moved-tree.sh, CMake, Ninja) and counts the steps that ran
# again. Fails when more than MOST_STEPS (0 by default) ran, naming them.
# --dry lists the steps Ninja would run instead of running them (no step
# that writes nothing new is then left out, so the count may be higher).
# Not part of `make test`: it copies a whole build tree.
set -eu
dry=
if [ "${1:-}" = --dry ]; then
  dry=1
  shift
fi
tree=${1:-build}
most=${2:-0}
here=$(cd "$(dirname "$0")/.." && pwd -P)
[ -f "$here/$tree/build.ninja" ] || { echo "moved-tree-test: $tree is not a built tree" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/moved-tree.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
copy="$scratch/checkout"
mkdir -p "$copy/$tree"
# The checkout without its build trees, then the one tree, times kept.
(cd "$here" && tar --exclude=./build --exclude=./.git -cf - .) | (cd "$copy" && tar -xf -)
(cd "$here/$tree" && tar $(find . -mindepth 2 -maxdepth 2 -name CMakeCache.txt -printf '--exclude=%h ') -cf - .) |
  (cd "$copy/$tree" && tar -xf -)
cd "$copy"
bash scripts/moved-tree.sh "$tree"
cmake -S . -B "$tree" >/dev/null
log="$scratch/ninja.txt"
# Ninja's own check of the globbed folders runs on every build; it is no step.
if [ -n "$dry" ]; then
  # A copy of the manifest, which Ninja cannot regenerate first and stop at.
  cp "$tree/build.ninja" "$tree/dry.ninja"
  ninja -C "$tree" -f dry.ninja -n -d explain >"$log" 2>&1 || { cat "$log"; exit 1; }
else
  cmake --build "$tree" -j "${JOBS:-2}" -- -d explain >"$log" 2>&1 || { cat "$log"; exit 1; }
fi
ran=$(grep -E '^\[[0-9]+/[0-9]+\]' "$log" | grep -Ecv 'Re-checking globbed directories|Re-running CMake' || true)
total=$(ninja -C "$tree" -t commands | wc -l)
echo "moved-tree-test: $ran of $total steps of $tree ran again in the moved copy."
if [ "$ran" -gt "$most" ]; then
  grep -E '^\[[0-9]+/[0-9]+\]|^ninja explain: (command line changed|output .* older|.* has no)' "$log" |
    grep -Ev 'Re-checking globbed directories|Re-running CMake' | head -40
  exit 1
fi
