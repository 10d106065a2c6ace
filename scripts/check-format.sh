#!/usr/bin/env bash
# Checks that the C++ lines changed since BASE follow .clang-format.
#
#   scripts/check-format.sh [BASE]
#
# BASE defaults to the merge base with main, or HEAD~1 when there is none
# (or when it is HEAD itself, as on main). Committed and uncommitted changes
# to tracked files are both checked; lines nobody touched are left alone, so
# older code that predates the format does not fail the check.
# Prints what clang-format would change and exits 1 when anything would.
# To apply the changes instead: git clang-format BASE
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
    sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0"
    exit 0
fi

cd "$(dirname "$0")/.."

base="${1:-}"
if [[ -z "$base" ]]; then
    base="$(git merge-base HEAD main 2>/dev/null || true)"
    if [[ -z "$base" || "$base" == "$(git rev-parse HEAD)" ]]; then
        base="HEAD~1"
    fi
fi
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
    echo "check-format: no such commit: $base" >&2
    exit 2
fi

binary="${CLANG_FORMAT:-clang-format}"
if ! command -v "$binary" >/dev/null || ! command -v git-clang-format >/dev/null; then
    echo "check-format: needs $binary and git-clang-format (apt-get install clang-format)" >&2
    exit 2
fi

# git clang-format exits 0 whether or not it finds anything, so its output
# decides: a diff means changed lines are not formatted.
out="$(git clang-format --binary "$binary" --extensions h,hpp,cpp,cc --diff "$base" -- 2>&1)" || {
    echo "$out" >&2
    exit 2
}
if grep -q '^diff --git' <<<"$out"; then
    echo "$out"
    echo
    echo "check-format: changed lines since $(git rev-parse --short "$base") are not formatted;" \
        "run 'git clang-format $(git rev-parse --short "$base")' to fix them." >&2
    exit 1
fi
echo "check-format: changed lines since $(git rev-parse --short "$base") are formatted."
