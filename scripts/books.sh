#!/usr/bin/env bash
# Where the clubs' money comes from and goes, from the books of one or more
# runs (`worldtool run --books`, or the books<seed>.txt a soak with --keep
# leaves): for each season asked, every finance category's income and
# expense in millions, the mean over the files, largest first, then each
# division number's income and expense. Season 0 is a run's first.
#
#   scripts/books.sh [--seasons "0 3"] [--top N] BOOKS...
set -u

seasons="0 3"
top=25
while [ $# -gt 0 ]; do
    case "$1" in
    --seasons) seasons=$2; shift 2 ;;
    --top) top=$2; shift 2 ;;
    -*) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

for season in $seasons; do
    echo "season $season (mean of $# runs, millions)"
    awk -v season="$season" -v runs="$#" '
        $1 == "season" && $2 == season {
            income[$6] += $8; expense[$6] += $10
            dincome[$4] += $8; dexpense[$4] += $10
            totalIncome += $8; totalExpense += $10
        }
        END {
            for (c in income)
                printf "category %3d income %9.1f expense %9.1f\n", c, income[c] / runs / 1e6, expense[c] / runs / 1e6
            for (d in dincome)
                printf "~division %2d income %9.1f expense %9.1f\n", d, dincome[d] / runs / 1e6, dexpense[d] / runs / 1e6
            printf "~~all         income %9.1f expense %9.1f\n", totalIncome / runs / 1e6, totalExpense / runs / 1e6
        }' "$@" |
        sort -t' ' -k1,1 -k2,2n | awk -v top="$top" '
            /^category/ { line[++n] = $0; size[n] = $4 + $6; next }
            { rest[++m] = $0 }
            END {
                # The largest movers first.
                for (i = 1; i <= n; ++i)
                    for (j = i + 1; j <= n; ++j)
                        if (size[j] > size[i]) {
                            t = line[i]; line[i] = line[j]; line[j] = t
                            t = size[i]; size[i] = size[j]; size[j] = t
                        }
                for (i = 1; i <= n && i <= top; ++i)
                    print "  " line[i]
                for (i = 1; i <= m; ++i) {
                    sub(/^~+/, "", rest[i])
                    print "  " rest[i]
                }
            }'
done
