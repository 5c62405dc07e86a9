#!/usr/bin/env bash
# The calculator as a blind user meets it: Debian's Orca on a virtual X
# display under a window manager (without one Orca speaks for no Qt program
# at all), with a session bus and the accessibility bus, writing what it
# would say to its debug file. screen_reader_walk.py then walks the window
# with the keyboard and checks what is spoken at every stop.
# Usage: screen_reader_test.sh program
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1
exec dbus-run-session -- "$here/on_x11.sh" /usr/bin/python3 "$here/screen_reader_walk.py" "$program"
