#!/usr/bin/env bash
# Makes the tree that scripts/damage.py damages: a copy of a runtime tree with
# the user's folders inside it (.xdg), holding a saved set without a human
# ("w", a world played 400 days) and one with a human manager ("!Radstow",
# saved by the game, which writes the options too).
#
#   scripts/damage/tree.sh [BUILD] OUT      BUILD defaults to build/asan
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$here/build/asan
[ $# -eq 2 ] && { build=$1; shift; }
[ $# -eq 1 ] || { sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
out=$1
[ -x "$build/bin/worldtool" ] && [ -d "$build/game/Data" ] || { echo "tree.sh: $build is not built" >&2; exit 2; }
[ ! -e "$out" ] || { echo "tree.sh: $out is there already" >&2; exit 2; }
cp -a "$build/game" "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/Temp*
saves=$out/.xdg/data/brellox/saves
mkdir -p "$saves" "$out/.xdg/config"
mkdir -m 700 "$out/.xdg/runtime"
(cd "$out" && "$build/bin/worldtool" run --data . --days 400 --seed 5 --out "$saves/w.bin" >/dev/null)
(cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy EGL_PLATFORM=surfaceless \
    XDG_DATA_HOME=$out/.xdg/data XDG_CONFIG_HOME=$out/.xdg/config XDG_RUNTIME_DIR=$out/.xdg/runtime \
    "$build/bin/Brellox" --script "$here/scripts/damage/makesave.script" >/dev/null 2>&1)
rm -f "$out"/Temp*
[ -f "$saves/!Radstow.sum" ] || { echo "tree.sh: the game saved no set" >&2; exit 1; }
echo "$out: $(ls "$saves" | wc -l) saved members"
