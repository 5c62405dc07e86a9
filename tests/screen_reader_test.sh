#!/usr/bin/env bash
# The calculator as a blind user meets it: Debian's Orca on a virtual X
# display under a window manager (without one Orca speaks for no Qt program
# at all), with a session bus and the accessibility bus, writing what it
# would say to its debug file. screen_reader_walk.py then walks the window
# with the keyboard and checks what is spoken at every stop. The session bus
# is on_x11.sh's, started in its temporary home, so that what the bus starts
# (dconf's service, which stores the accessibility setting that Orca turns
# on through the accessibility bus) writes there too, not into the user's.
# Usage: screen_reader_test.sh program
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1
exec "$here/on_x11.sh" --session-bus /usr/bin/python3 "$here/screen_reader_walk.py" "$program"
