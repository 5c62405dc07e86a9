#!/usr/bin/env bash
# Without a display, or with one that cannot be reached (a stale DISPLAY, a
# WAYLAND_DISPLAY naming nothing), the program must say so in one line and
# exit with 1, never abort.
set -uo pipefail
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
status=0

check() {
    local case=$1
    shift
    local output exit_status
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$runtime" \
        "$@" "$program" 2>&1 >/dev/null)
    exit_status=$?
    echo "$case: exit status $exit_status, said: $output"
    if [ "$exit_status" -ne 1 ]; then
        echo "FAIL: $case: expected exit status 1"
        status=1
    elif [ "$(wc -l <<<"$output")" -ne 1 ] || ! grep -q 'no display' <<<"$output"; then
        echo "FAIL: $case: expected one line about the display"
        status=1
    fi
}

check "no display at all"
# Display 99 of a server that is not running: no socket answers.
check "unreachable X11 display" DISPLAY=:99 XAUTHORITY=/dev/null
check "unreachable Wayland display" WAYLAND_DISPLAY=no-such-compositor XDG_SESSION_TYPE=wayland
check "unreachable Wayland display, Wayland asked for" WAYLAND_DISPLAY=no-such-compositor QT_QPA_PLATFORM=wayland
exit $status
