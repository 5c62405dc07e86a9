# shellcheck shell=bash
# A home folder of its own for what a script runs, for the scripts in
# scripts/ and the shell tests in tests/.
#
#   home_of_its_own                points HOME and the XDG folders into a new
#                                  temporary folder, removed when the script exits
[ -z "${soundsize_home_loaded:-}" ] || return 0
soundsize_home_loaded=1
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/exits.sh"

# A home for what the script runs from here on, since programs write into
# theirs as they run (settings, caches, crash reports, dconf's database, the
# run-time folder's sockets): HOME and the XDG folders point into a
# temporary folder, whatever the caller's say, and it goes at the exit.
home_of_its_own() {
    local home
    home=$(mktemp -d)
    at_exit rm -rf -- "$home"
    mkdir -m 700 "$home/runtime"
    export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state XDG_RUNTIME_DIR=$home/runtime
}
