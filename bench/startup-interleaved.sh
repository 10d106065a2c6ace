#!/usr/bin/env bash
# Times the game's start to its start-up screen with an old and a new build,
# in turn on one pinned core, ROUNDS times: each run starts `Brellox` under one
# X server (xvfb-run) with a script that quits as soon as the start-up screen
# is shown. Prints the median, least and largest CPU milliseconds (perf
# task-clock, the whole process) and largest resident size of each build.
#
#   bench/startup-interleaved.sh OLD_BIN NEW_BIN GAME_DIR [CORE] [ROUNDS]
#
# OLD_BIN and NEW_BIN hold Brellox; GAME_DIR is a runtime data tree. Both
# builds start with the same options, written by a first start of each.
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,11p' "$0" >&2
  exit 2
fi
old_bin=$(realpath "$1"); new_bin=$(realpath "$2"); game=$(realpath "$3")
core=${4:-0}; rounds=${5:-9}
work=$(mktemp -d /tmp/startup-interleaved.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/config" "$work/run"
chmod 700 "$work/run"
echo quit >"$work/quit.txt"

export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy
export WORK="$work" CORE="$core" ROUNDS="$rounds" OLD_BIN="$old_bin" NEW_BIN="$new_bin"
cd "$game"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -eu
  # Prints "CPU_MS MAXRSS_KB" of one start of the game in $1.
  start() {
    perf stat -x, -e task-clock -o "$WORK/perf" -- /usr/bin/time -f "%M" -o "$WORK/rss" \
      taskset -c "$CORE" "$1/Brellox" --script "$WORK/quit.txt" >/dev/null 2>&1
    echo "$(awk -F, "/task-clock/ { print \$1 }" "$WORK/perf") $(cat "$WORK/rss")"
  }
  start "$OLD_BIN" >/dev/null
  start "$NEW_BIN" >/dev/null
  for ((i = 0; i < ROUNDS; ++i)); do
    echo "old $(start "$OLD_BIN")"
    echo "new $(start "$NEW_BIN")"
  done' >"$work/all"

python3 - "$work/all" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    build, ms, kb = line.split()
    runs.setdefault(build, []).append((float(ms), int(kb)))
for name in ('old', 'new'):
    ms = [r[0] for r in runs[name]]
    mb = [r[1] / 1024 for r in runs[name]]
    print(f"{name:4} CPU median {statistics.median(ms):6.1f} ms  range {min(ms):6.1f}-{max(ms):6.1f}"
          f"  resident median {statistics.median(mb):5.1f} MB  range {min(mb):5.1f}-{max(mb):5.1f}")
pairs = [n[0] / o[0] for o, n in zip(runs['old'], runs['new'])]
print(f"new / old {statistics.median(pairs):.3f} (median of the rounds' pairs)")
PY
