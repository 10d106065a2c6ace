#!/usr/bin/env bash
# Times the load and save of a played set (`worldtool resave`) with an old
# and a new build and a plain `cp -r` of the same files, in turn on one
# pinned core, ROUNDS times; the load alone is timed as `worldtool tables`
# (the load and a page of league tables). Prints the median and least CPU milliseconds
# (perf task-clock) of each, the new build's over the old's (median of the
# rounds' pairs) and each over the copy's (median of the rounds' ratios); the
# save alone as each round's resave less its load.
#
#   bench/saveload-interleaved.sh OLD_BIN NEW_BIN GAME_DIR [CORE] [ROUNDS] [DAYS]
#
# OLD_BIN and NEW_BIN hold worldtool; GAME_DIR is a runtime data tree. The
# set is played DAYS days (400 unless given, seed 5) by the old build.
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,13p' "$0" >&2
  exit 2
fi
old_bin=$(realpath "$1"); new_bin=$(realpath "$2"); game=$(realpath "$3")
core=${4:-0}; rounds=${5:-21}; days=${6:-400}
work=$(mktemp -d /tmp/saveload-interleaved.XXXXXX)
trap 'rm -rf "$work"' EXIT

(cd "$game" && "$old_bin/worldtool" run --data . --days "$days" --seed 5 --out "$work/played/w.bin" >/dev/null)

# Prints the task-clock milliseconds of one run.
clock() {
  perf stat -x, -e task-clock taskset -c "$core" "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ { print $1 }'
}

for ((i = 0; i < rounds; ++i)); do
  for build in old old-load new new-load copy; do
    rm -rf "$work/out"
    case $build in
      old) ms=$(cd "$game" && clock "$old_bin/worldtool" resave "$work/played/w.bin" "$work/out/w.bin" --data .) ;;
      new) ms=$(cd "$game" && clock "$new_bin/worldtool" resave "$work/played/w.bin" "$work/out/w.bin" --data .) ;;
      old-load) ms=$(cd "$game" && clock "$old_bin/worldtool" tables "$work/played/w.bin" --data .) ;;
      new-load) ms=$(cd "$game" && clock "$new_bin/worldtool" tables "$work/played/w.bin" --data .) ;;
      copy) ms=$(clock cp -r "$work/played" "$work/out") ;;
    esac
    echo "$build $ms"
  done
done >"$work/all"

python3 - "$work/all" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    build, ms = line.split()
    runs.setdefault(build, []).append(float(ms))
old, new, copy = runs['old'], runs['new'], runs['copy']
old_load, new_load = runs['old-load'], runs['new-load']
rows = (('old resave', old), ('new resave', new), ('old load', old_load), ('new load', new_load), ('cp -r', copy))
for name, times in rows:
    print(f"{name:10} median {statistics.median(times):7.1f} ms  range {min(times):7.1f}-{max(times):7.1f} ms")
ratio = lambda a, b: statistics.median(x / y for x, y in zip(a, b))
print(f"new / old {ratio(new, old):.3f} (median of the rounds' pairs, {sum(n < o for n, o in zip(new, old))} of {len(old)} faster)")
print(f"new load / old load {ratio(new_load, old_load):.3f} (median of the rounds' pairs)")
# The save alone is no process of its own: a round's resave less its load.
old_save = [r - l for r, l in zip(old, old_load)]
new_save = [r - l for r, l in zip(new, new_load)]
for name, times in (('old save', old_save), ('new save', new_save)):
    print(f"{name:10} median {statistics.median(times):7.1f} ms  (a round's resave less its load)")
for name, a, b in (('resave', old, new), ('load', old_load, new_load)):
    print(f"{name} / copy: old {ratio(a, copy):.2f}, new {ratio(b, copy):.2f} (medians of the rounds' ratios)")
print(f"save / copy: old {statistics.median(old_save) / statistics.median(copy):.2f}, "
      f"new {statistics.median(new_save) / statistics.median(copy):.2f} (medians)")
PY
