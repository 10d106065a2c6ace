#!/usr/bin/env bash
# Remakes the pictures of docs/PLAYING.md: the built game plays
# docs/pictures.script from the runtime tree build/game, with options and
# saves of its own in a temporary folder, and its shots land in
# docs/pictures/. The shots are the game's own 800 x 600 frame, so no display
# is needed: it runs as the tests do, with SDL's dummy video driver and Mesa's
# surfaceless EGL platform.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
script="$root/docs/pictures.script"
if [ ! -x "$root/build/bin/Brellox" ] || [ ! -d "$root/build/game" ]; then
  echo "docs-pictures: build the game first (make)" >&2
  exit 1
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# The help that opens by itself on a first visit stays shut, so that the
# pictures show the screens themselves.
mkdir -p "$home/brellox/Software/TolvaneSystems/KAVO"
echo "AutoHelp=0" > "$home/brellox/Software/TolvaneSystems/KAVO/Options.cfg"
export XDG_CONFIG_HOME="$home" XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$home"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy EGL_PLATFORM=surfaceless
mkdir -p "$root/docs/pictures"
rm -f "$root/docs/pictures/"*.png
cd "$root/build/game"
# The script names its shots relative to this folder (../../docs/pictures/).
timeout 900 ../bin/Brellox --script "$script"
count=$(ls "$root/docs/pictures/"*.png 2>/dev/null | wc -l)
echo "docs-pictures: $count pictures in docs/pictures/"
