#!/usr/bin/env bash
# Runs a command against a real X11 server (Xvfb) under a window manager
# (openbox), on Qt's xcb platform: some key bindings and focus rules exist
# only there, where the offscreen platform the window tests use by default
# has none.
# The display and everything the command starts get a home of their own, a
# temporary folder removed at the end: HOME and the XDG folders (settings,
# data, caches, state and the run-time folder) point into it, whatever the
# caller's say, since the desktop's programs write there as they run:
# dconf's database, Orca's settings, speech and sound servers' files, font
# and shader caches, the accessibility bus's socket.
# With --session-bus the command runs inside a session bus of its own
# (dbus-run-session), started here once the display and that home are set:
# what the bus starts on demand (dconf's service, the accessibility bus)
# takes the bus's environment, not its caller's. Started before them, it
# had dconf's service write the user's ~/.config/dconf/user and the
# accessibility bus publish its address on the caller's display, where the
# user's own programs would have taken it for their desktop's. Without it,
# the command has no session bus (start_x11), and it fails should one have
# been started through dbus-launch all the same.
# Usage: on_x11.sh [--session-bus] command [arguments...]
set -euo pipefail
# shellcheck source=scripts/lib/x11.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/x11.sh"
# shellcheck source=scripts/lib/home.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/home.sh"
session_bus=()
if [ "${1:-}" = --session-bus ]; then
    session_bus=(dbus-run-session --)
    shift
fi
[ $# -gt 0 ] || fail "no command given"

home_of_its_own

start_x11
export QT_QPA_PLATFORM=xcb
status=0
"${session_bus[@]}" "$@" || status=$?
# Where D-Bus's X11 support (dbus-x11) is installed, a program that found
# no session bus named would have had dbus-launch start one, and record it
# here (see start_x11).
[ ! -e "$HOME/.dbus" ] || fail "a session bus was started through dbus-launch on the test's display: $(ls -R "$HOME/.dbus")"
exit "$status"
