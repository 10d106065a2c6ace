#!/usr/bin/env bash
# Usage: scripts/moved-tree.sh BUILD_DIR
# A build tree remembers the folder its checkout stood in. After the checkout
# is moved or copied, CMake refuses that tree ("the current CMakeCache.txt
# directory ... is different"). This says so in plain words and points the
# tree at the new place (scripts/move-build-tree.py), so that only the steps
# that compile the folder into a program run again. Should that fail, only CMake's own records go: the tree is
# set up again, every step runs once more, and ccache (which the Makefile
# points at the checkout) finds the compiler's work again.
set -eu
build=${1:?build folder}
cache="$build/CMakeCache.txt"
[ -f "$cache" ] || exit 0
here=$(pwd -P)
was=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
[ -n "$was" ] || exit 0
if [ -d "$was" ] && [ "$(cd "$was" && pwd -P)" = "$here" ]; then
  exit 0
fi
echo "This checkout was moved or copied: $build was set up for $was."
if command -v python3 >/dev/null && command -v ninja >/dev/null &&
  python3 "$(dirname "$0")/move-build-tree.py" "$build" "$was" "$here"; then
  echo "$build now follows the checkout to $here; what is built there is kept."
  exit 0
fi
echo "Setting $build up again for $here; what is built there is kept, but every step runs again."
rm -rf "$cache" "$build/CMakeFiles"
