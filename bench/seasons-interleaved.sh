#!/usr/bin/env bash
# Runs bench_seasons on the starting world and on the larger world in turn on
# one pinned core, one repetition each, ROUNDS times, so that the two worlds
# meet the same load of a shared machine; prints each season's median cost per
# player at a club of either world and the median of the rounds' ratios.
#
#   bench/seasons-interleaved.sh BIN_DIR[:BIN_DIR...] GAME_DIR [CORE] [ROUNDS] [SEASONS]
#
# BIN_DIR holds bench_seasons; several, joined by colons, are run in turn
# within each round (each build's two worlds), so that builds compare under
# the same load. GAME_DIR is its runtime data tree, with the
# larger world (target world4x) at GAME_DIR/../world4x/game unless
# BRELLOX_WORLD4X names it.
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,11p' "$0" >&2
  exit 2
fi
IFS=: read -r -a bins <<<"$1"
game=$(realpath "$2")
core=${3:-0}; rounds=${4:-5}; seasons=${5:-5}
work=$(mktemp -d /tmp/seasons-interleaved.XXXXXX)
trap 'rm -rf "$work"' EXIT

for ((i = 0; i < rounds; ++i)); do
  for ((b = 0; b < ${#bins[@]}; ++b)); do
    bin=$(realpath "${bins[b]}")
    for world in start world4x; do
      (cd "$game" && BRELLOX_BENCH_SEASONS=$seasons BRELLOX_BENCH_REPEATS=1 taskset -c "$core" \
        "$bin/bench_seasons" --benchmark_filter="$world" --benchmark_format=json 2>/dev/null) >"$work/$world.$b.$i.json"
    done
  done
done

for ((b = 0; b < ${#bins[@]}; ++b)); do
  [ ${#bins[@]} -gt 1 ] && echo "${bins[b]}:"
  python3 - "$work" "$rounds" "$b" <<'EOF'
import json, statistics, sys
work, rounds, build = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def counters(path, prefix):
    # The summary the program prints after its JSON is not part of it.
    text = open(path).read()
    run = json.JSONDecoder().raw_decode(text)[0]['benchmarks'][0]
    keys = sorted((k for k in run if k.startswith(prefix) and k[len(prefix):].isdigit()),
                  key=lambda k: int(k[len(prefix):]))
    return [run[k] for k in keys]
per_player = lambda path: counters(path, 'us_per_player')
runs = {w: [per_player(f'{work}/{w}.{build}.{i}.json') for i in range(rounds)] for w in ('start', 'world4x')}
if not runs['start'][0] or not runs['world4x'][0]:
    sys.exit('bench_seasons gave no seasons for one of the worlds (is the larger world built?)')
seasons = len(runs['start'][0])
median = lambda values: statistics.median(values)
print('season   ' + ''.join(f'{s + 1:>9}' for s in range(seasons)))
for w in ('start', 'world4x'):
    print(f'{w:9}' + ''.join(f'{median(r[s] for r in runs[w]):9.2f}' for s in range(seasons)))
ratios = [[b / a for a, b in zip(x, y)] for x, y in zip(runs['start'], runs['world4x'])]
print(f'{"4x/start":9}' + ''.join(f'{median(r[s] for r in ratios):9.3f}' for s in range(seasons)))
print(f'ratios of the rounds: {min(min(r) for r in ratios):.3f} to {max(max(r) for r in ratios):.3f}')
# The starting world's CPU seconds a season: median, then least and most.
cpu = [counters(f'{work}/start.{build}.{i}.json', 'season') for i in range(rounds)]
print('start s  ' + ''.join(f'{median(r[s] for r in cpu):9.3f}' for s in range(seasons)))
print('  range   ' + ' '.join(f'{min(r[s] for r in cpu):.2f}-{max(r[s] for r in cpu):.2f}' for s in range(seasons)))
EOF
done
