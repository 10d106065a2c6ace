#!/usr/bin/env bash
# Counts the last-level cache misses of one season of the starting and of the
# larger world by simulation (callgrind), for a last-level cache of the size
# given, and prints them per player at a club, function by function, the
# functions whose misses per player grow most in the larger world first.
# Hardware cache counters are not available on a virtual machine; the counts
# do not depend on the machine's load.
#
#   bench/seasons-cache-misses.sh BIN_DIR GAME_DIR [LL_MIB] [ROWS]
#
# BIN_DIR holds bench_seasons, GAME_DIR is its runtime data tree (the larger
# world at GAME_DIR/../world4x/game, as bench_seasons finds it). LL_MIB is the
# simulated last-level cache in MiB (2 unless set: a core's own cache here);
# ROWS the functions listed (30). The two worlds run side by side.
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,15p' "$0" >&2
  exit 2
fi
bin=$(realpath "$1")
game=$(realpath "$2")
ll_mib=${3:-2}; rows=${4:-30}
work=$(mktemp -d /tmp/seasons-cache-misses.XXXXXX)
trap 'rm -rf "$work"' EXIT

for world in start world4x; do
  (cd "$game" && BRELLOX_BENCH_SEASONS=1 BRELLOX_BENCH_REPEATS=1 valgrind --tool=callgrind --cache-sim=yes \
    --D1=49152,12,64 --LL=$((ll_mib * 1048576)),16,64 --toggle-collect='*FiveSeasons*' \
    --callgrind-out-file="$work/$world.out" "$bin/bench_seasons" --benchmark_filter="$world" \
    --benchmark_format=json >"$work/$world.json" 2>"$work/$world.log") &
done
wait

python3 - "$work" "$rows" "$ll_mib" <<'EOF'
import json, re, subprocess, sys
work, rows, ll_mib = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def players(world):
    # The season's players at a club, the mean of its start and end, as the
    # benchmark divides by it.
    text = open(f'{work}/{world}.json').read()
    run = json.JSONDecoder().raw_decode(text)[0]['benchmarks'][0]
    return run['season1'] * 1e6 / run['us_per_player1']
def misses(world):
    # Self cost by source file and function: code inlined from another file
    # counts under that file, which names the walk better than the caller.
    out = subprocess.run(['callgrind_annotate', '--inclusive=no', '--auto=no', '--threshold=100', '--show=Ir,DLmr,DLmw',
                          f'{work}/{world}.out'], capture_output=True, text=True, check=True).stdout
    count = lambda s: 0 if s == '.' else int(s.replace(',', ''))
    found, total = {}, None
    for line in out.splitlines():
        m = re.match(r'\s*([\d,.]+)\s+(?:\([^)]*\)\s+)?([\d,.]+)\s+(?:\([^)]*\)\s+)?([\d,.]+)\s+(?:\([^)]*\)\s+)?(.*)', line)
        if not m:
            continue
        where = m.group(4)
        cost = [count(m.group(1)), count(m.group(2)) + count(m.group(3))]
        if where.startswith('PROGRAM TOTALS'):
            total = cost
            continue
        if ':' not in where:
            continue
        path, function = where.split(':', 1)
        function = re.sub(r'\s*\[/.*\]$', '', function).replace('(anonymous namespace)::', '')
        function = re.sub(r'\(.*', '', function)
        key = f'{path.split("/")[-1]}:{function}'[:90]
        entry = found.setdefault(key, [0, 0])
        entry[0] += cost[0]
        entry[1] += cost[1]
    return total, found
per = {}
for world in ('start', 'world4x'):
    n = players(world)
    total, found = misses(world)
    per[world] = (n, [v / n for v in total], {k: [v / n for v in c] for k, c in found.items()})
(ns, ts, s), (nb, tb, b) = per['start'], per['world4x']
print(f'one season, last level {ll_mib} MiB; players at a club {ns:,.0f} and {nb:,.0f}')
print(f'per player: instructions {ts[0]:,.0f} and {tb[0]:,.0f} ({tb[0] / ts[0]:.3f}), '
      f'last-level misses {ts[1]:,.0f} and {tb[1]:,.0f} ({tb[1] / max(ts[1], 1):.2f})')
print(f'{"more":>7} {"start":>7} {"4x":>7}  last-level misses per player, by file:function')
zero = [0, 0]
keys = sorted(set(s) | set(b), key=lambda k: b.get(k, zero)[1] - s.get(k, zero)[1], reverse=True)
for k in keys[:rows]:
    vs, vb = s.get(k, zero)[1], b.get(k, zero)[1]
    print(f'{vb - vs:7.0f} {vs:7.0f} {vb:7.0f}  {k}')
EOF
