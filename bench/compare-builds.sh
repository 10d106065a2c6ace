#!/usr/bin/env bash
# Times two builds of the programs side by side on one pinned core, old and
# new in turn, and prints the median of each figure: CPU seconds (user +
# system) and the largest resident size of a one-day run (load, a day, save
# the set), a load and save of a played set beside a plain copy of its files,
# a 400-day run, and a headless 3-D match (as matchtalk and as matchmeasure
# play it).
#
#   bench/compare-builds.sh OLD_BIN OLD_GAME NEW_BIN NEW_GAME [CORE] [REPS]
#
# OLD_BIN and NEW_BIN hold worldtool, matchtalk and matchmeasure; OLD_GAME and NEW_GAME are
# their runtime data trees. Each build plays from its own tree; the played
# set is made once by the old build.
set -euo pipefail
if [ $# -lt 4 ]; then
  sed -n '2,13p' "$0" >&2
  exit 2
fi
old_bin=$(realpath "$1"); old_game=$(realpath "$2"); new_bin=$(realpath "$3"); new_game=$(realpath "$4")
core=${5:-0}; reps=${6:-5}
work=$(mktemp -d /tmp/compare-builds.XXXXXX)
trap 'rm -rf "$work"' EXIT

(cd "$old_game" && "$old_bin/worldtool" run --data . --days 400 --seed 5 --out "$work/played/w.bin" >/dev/null)
set_files=("$work"/played/w.*)

# Prints "USER+SYS MAXRSS_KB" of one run.
timed() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" taskset -c "$core" "$@" >/dev/null 2>&1
  awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/time"
}

for ((i = 1; i <= reps; ++i)); do
  for build in old new; do
    if [ $build = old ]; then bin=$old_bin; game=$old_game; else bin=$new_bin; game=$new_game; fi
    out="$work/out"
    rm -rf "$out"
    mkdir -p "$out/copy"
    echo "one-day-run $build $(cd "$game" && timed "$bin/worldtool" run --data . --days 1 --seed 5 --out "$out/a/w.bin")"
    echo "load-and-save-set $build $(cd "$game" && timed "$bin/worldtool" resave "$work/played/w.bin" "$out/b/w.bin" --data .)"
    echo "copy-set $build $(timed cp "${set_files[@]}" "$out/copy/")"
    echo "400-days $build $(cd "$game" && timed "$bin/worldtool" run --data . --days 400 --seed 11 --out "$out/c/w.bin")"
    echo "3d-match $build $(cd "$game" && timed "$bin/matchtalk" --seed 2)"
    echo "3d-match-measure $build $(cd "$game" && timed "$bin/matchmeasure" --seeds 1 --first 2)"
  done
done | tee "$work/all" >&2

python3 - "$work/all" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, build, cpu, rss = line.split()
    rows.setdefault((name, build), []).append((float(cpu), int(rss)))
print(f"{'figure':20} {'old CPU s':>10} {'new CPU s':>10} {'old MB':>8} {'new MB':>8}")
for name in dict.fromkeys(n for n, _ in rows):
    old, new = rows[(name, 'old')], rows[(name, 'new')]
    med = lambda runs, i: statistics.median(r[i] for r in runs)
    print(f"{name:20} {med(old, 0):10.3f} {med(new, 0):10.3f} {med(old, 1) / 1024:8.1f} {med(new, 1) / 1024:8.1f}")
EOF
