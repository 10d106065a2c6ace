#!/usr/bin/env bash
# Checks that C++ files follow .clang-format.
#
#   scripts/check-format.sh [--all | BASE]
#
# --all checks every tracked C++ file whole (older files predate the format
# and fail it). Otherwise only the lines changed since BASE are checked:
# BASE defaults to the commit before the current session's work
# (scripts/change-base.sh); committed and uncommitted changes to tracked
# files both count, and a file that only moved does not.
# Prints what clang-format would change and exits 1 when anything would.
# To apply the changes instead:
#   git ls-files '*.h' '*.cpp' | xargs clang-format -i          (whole files)
#   git diff -M -U0 BASE -- '*.h' '*.cpp' | clang-format-diff -p1 -i
set -euo pipefail

if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
    sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0"
    exit 0
fi

cd "$(dirname "$0")/.."

binary="${CLANG_FORMAT:-clang-format}"
format_diff="${CLANG_FORMAT_DIFF:-clang-format-diff}"
if ! command -v "$binary" >/dev/null || ! command -v "$format_diff" >/dev/null; then
    echo "check-format: needs $binary and $format_diff (apt-get install clang-format)" >&2
    exit 2
fi
patterns=('*.h' '*.hpp' '*.cpp' '*.cc')

if [[ "${1:-}" == "--all" ]]; then
    # --dry-run names each line clang-format would change; the files named
    # are then shown as diffs.
    mapfile -t bad < <(git ls-files -z -- "${patterns[@]}" |
        xargs -0 -P "$(nproc)" -n 40 "$binary" --style=file --dry-run 2>&1 |
        sed -nE 's/^(.+):[0-9]+:[0-9]+: (warning|error): code should be clang-formatted.*/\1/p' | sort -u)
    if ((${#bad[@]} > 0)); then
        for f in "${bad[@]}"; do
            "$binary" --style=file "$f" | diff -u --label "a/$f" --label "b/$f" "$f" - || true
        done
        echo
        echo "check-format: ${#bad[@]} file(s) are not formatted; to fix them run" >&2
        echo "  git ls-files '*.h' '*.cpp' | xargs $binary -i" >&2
        exit 1
    fi
    echo "check-format: every C++ file is formatted."
    exit 0
fi

source scripts/change-base.sh
base="${1:-$(default_change_base)}"
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
    echo "check-format: no such commit: $base" >&2
    exit 2
fi
# The changed lines as git finds them with renames followed (-M), so that a
# moved file counts only its edited lines. clang-format-diff prints a diff
# of what it would change and nothing when the lines are formatted.
short="$(git rev-parse --short "$base")"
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
