#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over C++ files.
#
#   scripts/tidy.sh [BASE] [FILES...]
#
# With no FILES, the .cpp files changed since BASE are checked (a file that
# only moved is not); BASE defaults to the merge base with main, or HEAD~1
# when there is none (or when it is HEAD itself, as on main). Headers are checked through the .cpp files that
# include them. The compile commands come from a tree of its own, build/tidy,
# which is configured here (never built) with one command per source file:
# the sanitizer tree compiles its sources in batches, so its commands do not
# name most files.
# TIDY_JOBS sets how many files run at once (at most 3, the default).
# Prints each finding once and a count by check; exits 1 when any is an
# error (warnings are shown but pass).
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
    sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0"
    exit 0
fi

cd "$(dirname "$0")/.."

db_dir="build/tidy"
# Configured every time, so that files added since the last run have commands.
mkdir -p "$db_dir"
if ! cmake -S . -B "$db_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRELLOX_BUILD_TESTS=ON >"$db_dir/configure.log" 2>&1; then
    cat "$db_dir/configure.log" >&2
    echo "tidy: could not configure $db_dir" >&2
    exit 2
fi
binary="${CLANG_TIDY:-clang-tidy}"
if ! command -v "$binary" >/dev/null; then
    echo "tidy: needs $binary (apt-get install clang-tidy)" >&2
    exit 2
fi

base=""
if [[ $# -gt 0 && ! -e "$1" ]]; then
    if ! git rev-parse --verify --quiet "$1^{commit}" >/dev/null; then
        echo "tidy: neither a file nor a commit: $1" >&2
        exit 2
    fi
    base="$1"
    shift
fi

files=()
if [[ $# -gt 0 ]]; then
    files=("$@")
else
    if [[ -z "$base" ]]; then
        source scripts/change-base.sh
        base="$(default_change_base)"
    fi
    # Renames are followed; a file that only moved (R100) is not a change.
    mapfile -t files < <(git diff -M --name-status --diff-filter=ACMR "$base" -- '*.cpp' | awk '$1 != "R100" { print $NF }')
fi

# Only files the sanitizer tree compiles have commands to run with.
declare -A known=()
while IFS= read -r f; do
    known["$f"]=1
done < <(python3 -c '
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.relpath(os.path.join(entry["directory"], entry["file"])))
' "$db_dir/compile_commands.json")
checked=()
for f in "${files[@]}"; do
    f="$(realpath --relative-to=. "$f")"
    if [[ "$f" != *.cpp ]]; then
        echo "tidy: skipping $f (headers are checked through the .cpp files that include them)" >&2
    elif [[ -z "${known[$f]:-}" ]]; then
        echo "tidy: skipping $f (not in $db_dir/compile_commands.json)" >&2
    else
        checked+=("$f")
    fi
done
if [[ ${#checked[@]} -eq 0 ]]; then
    echo "tidy: no .cpp files to check."
    exit 0
fi

jobs="${TIDY_JOBS:-3}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || ((jobs > 3)); then
    jobs=3
fi
echo "tidy: checking ${#checked[@]} file(s), $jobs at a time..." >&2

out_dir="$(mktemp -d)"
trap 'rm -rf "$out_dir"' EXIT
# The sanitizer tree builds with -Werror; here warnings must stay warnings so
# that clang-tidy reports them instead of stopping.
printf '%s\n' "${checked[@]}" | nl -nln -w1 -s' ' |
    xargs -P "$jobs" -L 1 bash -c '
        "$0" -p "$1" --quiet --extra-arg=-Wno-error "$4" >"$2/$3.out" 2>&1 || true
    ' "$binary" "$db_dir" "$out_dir"

# A header's findings come once for every file that includes it: print each
# finding (with its notes) once, in the order of the files.
report="$(
    for ((i = 1; i <= ${#checked[@]}; ++i)); do
        cat "$out_dir/$i.out"
    done | awk '
        /^[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?generated\.?$/ { next }
        /^Suppressed [0-9]+ warnings/ || /^Use -header-filter=/ { next }
        /: (warning|error): / { skip = ($0 in seen); seen[$0] = 1 }
        !skip { print }
    '
)"
findings="$(grep -E ': (warning|error): ' <<<"$report" || true)"
if [[ -z "$findings" ]]; then
    echo "tidy: no findings in ${#checked[@]} file(s)."
    exit 0
fi
echo "$report"
echo
echo "tidy: findings by check:"
sed -nE 's/.*\[([^]]+)\]$/\1/p; /: error: .*[^]]$/s/.*/(compiler error)/p' <<<"$findings" | sort | uniq -c | sort -nr
# Warnings are shown for the author to weigh; an error (code clang cannot
# compile, or a check .clang-tidy lists in WarningsAsErrors) fails the check.
errors="$(grep -c ': error: ' <<<"$findings" || true)"
if ((errors > 0)); then
    echo "tidy: $errors error(s)." >&2
    exit 1
fi
echo "tidy: warnings only, no errors."
