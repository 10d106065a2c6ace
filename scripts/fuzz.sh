#!/usr/bin/env bash
# Runs every libFuzzer harness of a fuzzing tree for a number of seconds,
# starting from its seed corpus in fuzz/corpus (never written to: what a run
# finds goes to the tree's own corpus folder), and prints each one's runs and
# runs a second. Fails when a harness finds a crash, a leak or a hang.
#
#   scripts/fuzz.sh TREE SECONDS
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 2 ] || { sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
# Absolute: each harness runs inside the tree's crashes folder, and a failing
# input is written there by its full path, as some harnesses move into a
# scratch folder of their own.
tree=$(cd "$1" && pwd)
seconds=$2
status=0
for harness in "$tree"/fuzz_*; do
    [ -x "$harness" ] || continue
    name=$(basename "$harness")
    work=$tree/corpus/$name
    mkdir -p "$work" "$tree/crashes"
    log=$tree/$name.log
    if (cd "$tree/crashes" && "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
            -artifact_prefix="$tree/crashes/" \
            -print_final_stats=1 "$work" "$here/fuzz/corpus/$name") >"$log" 2>&1; then
        result=ok
    else
        result=FAILED
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    printf '%-20s %-6s %10s runs %8s runs/s\n' "$name" "$result" "${runs:-?}" "${speed:-?}"
    [ "$result" = ok ] || tail -n 30 "$log"
done
exit "$status"
