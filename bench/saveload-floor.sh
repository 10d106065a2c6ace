#!/usr/bin/env bash
# The floor of a load and a save of a played set: `saveload-floor` (built
# here from bench/saveload-floor.cpp) reading and summing every member, and
# reading, summing, writing and committing them as a save does (each member
# flushed with fsync, with fdatasync, all begun then flushed, or not at all),
# timed in turn with `worldtool tables` (the load), `worldtool resave` (load
# and save) and `cp -r` on one pinned core. Prints each one's median and
# range of CPU milliseconds (perf task-clock) and its median over the copy's.
#
#   bench/saveload-floor.sh BIN GAME_DIR [CORE] [ROUNDS] [DAYS]
#
# BIN holds worldtool; GAME_DIR is a runtime data tree. The set is played
# DAYS days (400 unless given, seed 5).
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,13p' "$0" >&2
  exit 2
fi
bin=$(realpath "$1"); game=$(realpath "$2")
core=${3:-0}; rounds=${4:-15}; days=${5:-400}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/saveload-floor.XXXXXX)
trap 'rm -rf "$work"' EXIT

g++ -std=c++17 -O2 -I"$source_dir" -static "$source_dir/bench/saveload-floor.cpp" "$source_dir/common/Checksum.cpp" \
  -lz -o "$work/floor"
(cd "$game" && "$bin/worldtool" run --data . --days "$days" --seed 5 --out "$work/played/w.bin" >/dev/null)

clock() {
  perf stat -x, -e task-clock taskset -c "$core" "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ { print $1 }'
}

for ((i = 0; i < rounds; ++i)); do
  for step in floor-read floor-save floor-save-fdatasync floor-save-batched floor-save-unflushed load resave copy; do
    rm -rf "$work/out"
    case $step in
      floor-read) ms=$(clock "$work/floor" read "$work/played") ;;
      floor-save) ms=$(clock "$work/floor" save "$work/played" "$work/out" fsync) ;;
      floor-save-fdatasync) ms=$(clock "$work/floor" save "$work/played" "$work/out" fdatasync) ;;
      floor-save-batched) ms=$(clock "$work/floor" save "$work/played" "$work/out" batched) ;;
      floor-save-unflushed) ms=$(clock "$work/floor" save "$work/played" "$work/out" none) ;;
      load) ms=$(cd "$game" && clock "$bin/worldtool" tables "$work/played/w.bin" --data .) ;;
      resave) ms=$(cd "$game" && clock "$bin/worldtool" resave "$work/played/w.bin" "$work/out/w.bin" --data .) ;;
      copy) ms=$(clock cp -r "$work/played" "$work/out") ;;
    esac
    echo "$step $ms"
  done
done >"$work/all"

echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/all" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    step, ms = line.split()
    runs.setdefault(step, []).append(float(ms))
copy = statistics.median(runs['copy'])
for step, times in runs.items():
    median = statistics.median(times)
    print(f"{step:22} median {median:7.1f} ms  range {min(times):7.1f}-{max(times):7.1f} ms  over cp -r {median / copy:5.2f}")
PY
