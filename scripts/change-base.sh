# Sourced by the scripts that look at a change. default_change_base prints
# the commit a change is measured from when none is given: the commit before
# the current session's work.
#
# A session lasts at most three hours and lands its commits at its end, so
# every commit of a submission was made within three hours of its newest
# one. The base is the newest commit on the first-parent line of HEAD made
# earlier than that: found from the commits' own times, it follows each
# landing by itself, with no commit kept by hand. A history younger than
# the window has its first commit as the base, so everything is checked.
SESSION_SECONDS=$((3 * 3600))

default_change_base() {
    local newest base
    newest="$(git log -1 --format=%ct HEAD)"
    base="$(git log --first-parent --format='%H %ct' HEAD |
        awk -v limit="$((newest - SESSION_SECONDS))" '$2 < limit { print $1; exit }')"
    if [[ -z "$base" ]]; then
        base="$(git rev-list --max-parents=0 HEAD | tail -n 1)"
    fi
    echo "$base"
}
