#!/usr/bin/env bash
# The CPU share of one core that a shown match costs: the game runs under
# xvfb-run (an X server without a screen, so OpenGL is Mesa's software
# rasteriser), a script begins a new game and plays on to the club's first
# match; 45 seconds after the match screen opens (the teams have walked out
# and kicked off) the game's process is sampled over SECONDS of play. The whole match is shown (no highlights-only
# skipping), so every second sampled is live play.
#
#   bench/shown-match.sh BIN GAME [CORE] [SECONDS] [SHOTS]
#
# BIN holds Brellox, GAME is its runtime data tree. The game is pinned to
# CORE (default 0). Prints "cpu_percent N": the process's user and system
# time over the wall time of the sample, from /proc. When SHOTS names a
# folder, the frames at the start and the end of the sample are kept there as
# match-start.png and match-end.png.
#
# Several builds are compared by calling this for each in turn, e.g.
#   for i in 1 2 3; do for b in old new; do bench/shown-match.sh ...; done; done
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,18p' "$0" >&2
  exit 2
fi
bin=$(realpath "$1"); game=$(realpath "$2")
core=${3:-0}; seconds=${4:-60}; shots=${5:-}
work=$(mktemp -d /tmp/shown-match.XXXXXX)
pid_file="$work/pid"
cleanup() {
  if [ -s "$pid_file" ]; then kill "$(cat "$pid_file")" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Options of our own: no help popping up over the screens, and the whole
# match played on the screen.
options="$work/home/brellox/Software/TolvaneSystems/KAVO"
mkdir -p "$options" "$work/run"
printf 'AutoHelp=0\nMatchType=2\n' > "$options/Options.cfg"

# New game: a manager's name, the fourth club of the first division, start;
# Continue to the first match day, then Continue into the match.
cat > "$work/play.script" <<EOF
wait 500
click 80 161
wait 300
type Bench Runner
wait 100
click 669 411
wait 500
click 300 222
wait 300
click 120 581
wait 3000
click 40 580
wait 300
click 120 581
wait 1500
click 120 581
wait 1500
click 120 581
wait 1500
click 120 581
wait 1500
click 120 581
wait 1500
click 40 580
wait 300
click 120 581
wait 45000
shot $work/match-start.png
wait $(( (seconds + 5) * 1000 ))
shot $work/match-end.png
quit
EOF

(
  cd "$game"
  export XDG_CONFIG_HOME="$work/home" XDG_DATA_HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
  unset SDL_VIDEODRIVER EGL_PLATFORM
  exec timeout $(( seconds + 300 )) xvfb-run -a -s "-screen 0 1024x768x24" \
    bash -c 'echo $$ > "$0"; exec taskset -c "$1" "$2/Brellox" --script "$3"' \
    "$pid_file" "$core" "$bin" "$work/play.script"
) >"$work/game.log" 2>&1 &
runner=$!

# CPU ticks (user + system) of the game's process so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$(cat "$pid_file")/stat"; }

while [ ! -f "$work/match-start.png" ]; do
  if ! kill -0 "$runner" 2>/dev/null; then
    echo "shown-match: the game ended before its match began" >&2
    cat "$work/game.log" >&2
    exit 1
  fi
  sleep 0.2
done
t0=$(date +%s.%N); c0=$(cpu_ticks)
sleep "$seconds"
t1=$(date +%s.%N); c1=$(cpu_ticks)
hz=$(getconf CLK_TCK)
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
  'BEGIN { printf "cpu_percent %.1f\n", 100 * (c1 - c0) / hz / (t1 - t0) }'
wait "$runner" || true
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  cp "$work/match-start.png" "$work/match-end.png" "$shots/" 2>/dev/null || true
fi
