# Sourced by the scripts that look at a change: prints the commit a change is
# measured from when none is given, the merge base with main, or HEAD~1 when
# there is none or it is HEAD itself (as on main).
default_change_base() {
    local base
    base="$(git merge-base HEAD main 2>/dev/null || true)"
    if [[ -z "$base" || "$base" == "$(git rev-parse HEAD)" ]]; then
        base="HEAD~1"
    fi
    echo "$base"
}
