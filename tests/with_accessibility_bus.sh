#!/usr/bin/env bash
# Runs a command with the accessibility layer of Qt's X11 platform really
# active, as under a screen reader: inside a session bus of the test's own,
# with the accessibility bus started and Qt's bridge told to connect to it
# without waiting for a screen reader to ask. Run by on_x11.sh inside the
# session bus it starts, where what that bus starts (the bus launcher, which
# publishes its address on the X display, and dconf's service) has the
# test's display and home.
# Usage: on_x11.sh --session-bus with_accessibility_bus.sh command [arguments...]
set -euo pipefail
[[ ${DBUS_SESSION_BUS_ADDRESS:-disabled:} != disabled: ]] || { echo "no session bus: run under on_x11.sh --session-bus" >&2; exit 1; }

# Without XDG_RUNTIME_DIR the bus launcher puts its socket at one path for
# the user, ~/.cache/at-spi/bus, where a second session's bus (a suite run
# beside this one, the screen reader's walk) replaces it, and this
# session's clients then reach a bus that refuses them. A folder of this
# session's own, handed to the bus daemon's activation environment too.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.UpdateActivationEnvironment "dict:string:string:XDG_RUNTIME_DIR,$runtime" >/dev/null

# Asking for the address starts the bus through its D-Bus activation file
# and answers once it is up; the time limit stops a launcher that hangs.
dbus-send --session --print-reply --reply-timeout=20000 --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || { echo "the accessibility bus did not start" >&2; exit 1; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
