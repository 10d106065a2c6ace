#!/usr/bin/env bash
# Times the headless 3-D match of an old and a new build in turn on one
# pinned core: `matchtalk --seed 2` and `matchmeasure --seeds 1 --first 2`,
# CPU seconds (user + system) and largest resident size of each run, for
# several rounds; prints each figure's median and range, and the machine's
# load average before and after.
#
#   bench/headless-match.sh OLD_BIN NEW_BIN GAME [CORE] [ROUNDS]
#
# OLD_BIN and NEW_BIN hold matchtalk and matchmeasure; GAME is the runtime
# data tree both play from, so that only the programs differ.
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,10p' "$0" >&2
  exit 2
fi
old_bin=$(realpath "$1"); new_bin=$(realpath "$2"); game=$(realpath "$3")
core=${4:-0}; rounds=${5:-9}
work=$(mktemp -d /tmp/headless-match.XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
# Prints "USER+SYS MAXRSS_KB" of one run.
timed() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" taskset -c "$core" "$@" >/dev/null 2>&1
  awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/time"
}
for ((i = 1; i <= rounds; ++i)); do
  for build in old new; do
    if [ $build = old ]; then bin=$old_bin; else bin=$new_bin; fi
    echo "matchtalk $build $(cd "$game" && timed "$bin/matchtalk" --seed 2)"
    echo "matchmeasure $build $(cd "$game" && timed "$bin/matchmeasure" --seeds 1 --first 2)"
  done
done | tee "$work/all" >&2
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

python3 - "$work/all" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, build, cpu, rss = line.split()
    rows.setdefault((name, build), []).append((float(cpu), int(rss)))
print(f"{'figure':14} {'build':5} {'median s':>9} {'least-most s':>13} {'median MB':>10}")
for (name, build), runs in rows.items():
    cpu = [r[0] for r in runs]
    mb = statistics.median(r[1] for r in runs) / 1024
    print(f"{name:14} {build:5} {statistics.median(cpu):9.3f} {min(cpu):6.3f}-{max(cpu):.3f} {mb:10.1f}")
EOF
