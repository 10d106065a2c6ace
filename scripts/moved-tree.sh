#!/usr/bin/env bash
# Usage: scripts/moved-tree.sh BUILD_DIR
# A build tree remembers the folder its checkout stood in. After the checkout
# is moved or copied, CMake refuses that tree ("the current CMakeCache.txt
# directory ... is different"). This says so in plain words and sets the
# tree up again in place: only CMake's own records go, the programs and the
# data already built stay, and with ccache (which the Makefile points at the
# checkout) the compiler's work is found again instead of redone.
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
echo "Setting $build up again for $here; what is built there is kept."
rm -rf "$cache" "$build/CMakeFiles"
