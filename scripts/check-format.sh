#!/usr/bin/env bash
# Checks that the C++ lines changed since BASE follow .clang-format.
#
#   scripts/check-format.sh [BASE]
#
# BASE defaults to the merge base with main, or HEAD~1 when there is none
# (or when it is HEAD itself, as on main). Committed and uncommitted changes
# to tracked files are both checked; lines nobody touched are left alone, so
# older code that predates the format does not fail the check, nor does a
# file that only moved.
# Prints what clang-format would change and exits 1 when anything would.
# To apply the changes instead:
#   git diff -M -U0 BASE -- '*.h' '*.cpp' | clang-format-diff -p1 -i
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
    sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0"
    exit 0
fi

cd "$(dirname "$0")/.."

source scripts/change-base.sh
base="${1:-$(default_change_base)}"
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
    echo "check-format: no such commit: $base" >&2
    exit 2
fi

binary="${CLANG_FORMAT:-clang-format}"
format_diff="${CLANG_FORMAT_DIFF:-clang-format-diff}"
if ! command -v "$binary" >/dev/null || ! command -v "$format_diff" >/dev/null; then
    echo "check-format: needs $binary and $format_diff (apt-get install clang-format)" >&2
    exit 2
fi

# The changed lines as git finds them with renames followed (-M), so that a
# moved file counts only its edited lines. clang-format-diff prints a diff
# of what it would change and nothing when the lines are formatted.
short="$(git rev-parse --short "$base")"
patterns=('*.h' '*.hpp' '*.cpp' '*.cc')
out="$(git diff -M -U0 --no-color "$base" -- "${patterns[@]}" | "$format_diff" -p1 -binary "$binary" 2>&1)" || {
    echo "$out" >&2
    exit 2
}
if [[ -n "$out" ]]; then
    echo "$out"
    echo
    echo "check-format: changed lines since $short are not formatted; to fix them run" >&2
    echo "  git diff -M -U0 $short -- '*.h' '*.cpp' | $format_diff -p1 -i" >&2
    exit 1
fi
echo "check-format: changed lines since $short are formatted."
