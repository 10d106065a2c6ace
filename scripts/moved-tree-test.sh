#!/usr/bin/env bash
# Usage: scripts/moved-tree-test.sh [BUILD_DIR [MOST_STEPS]]
# Copies this checkout with its built tree BUILD_DIR (build by default; it
# must be built and up to date) to a scratch folder, builds the copy as `make`
# does (scripts/moved-tree.sh, CMake, Ninja) and counts the steps that ran
# again. Fails when more than MOST_STEPS (0 by default) ran, naming them.
# Not part of `make test`: it copies a whole build tree.
set -eu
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
cmake --build "$tree" -j "${JOBS:-2}" -- -d explain >"$log" 2>&1 || { cat "$log"; exit 1; }
ran=$(grep -E '^\[[0-9]+/[0-9]+\]' "$log" | grep -cv 'Re-checking globbed directories' || true)
total=$(ninja -C "$tree" -t commands | wc -l)
echo "moved-tree-test: $ran of $total steps of $tree ran again in the moved copy."
if [ "$ran" -gt "$most" ]; then
  grep -E '^\[[0-9]+/[0-9]+\]|^ninja explain: (command line changed|output .* older|.* has no)' "$log" |
    grep -v 'Re-checking globbed directories' | head -40
  exit 1
fi
