#!/usr/bin/env bash
# Starts the real program on a Wayland compositor (Weston's headless back
# end) with nothing of X11 around, and checks from the protocol itself that
# it came up natively: its toplevel carries the desktop entry's app id and
# the window's title and gets a painted buffer. The program must print
# nothing but the protocol trace meanwhile.
# Usage: wayland_smoke_test.sh path/to/soundsize
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/exits.sh"

program=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
# Last, once the compositor and the program have ended.
at_exit rm -rf -- "$runtime"
at_exit quietly wait

export XDG_RUNTIME_DIR=$runtime
unset DISPLAY QT_QPA_PLATFORM
# No session bus, as on the test's X displays (start_x11): not the caller's.
export DBUS_SESSION_BUS_ADDRESS=disabled:
weston --backend=headless-backend.so --socket=soundsize-test --idle-time=0 --no-config \
    >"$runtime/weston.log" 2>&1 &
at_exit quietly kill "$!"
wait_until 30 test -S "$runtime/soundsize-test" \
    || fail "Weston did not start within 30 seconds: $(cat "$runtime/weston.log")"

# A Wayland session as a desktop sets it up; Qt then picks its Wayland plugin.
# A desktop's locale is UTF-8: on a machine with none set (a fresh root, a
# CI shell) Qt would say that it takes C.UTF-8 instead, which is not the
# program speaking.
LC_ALL=C.UTF-8 WAYLAND_DISPLAY=soundsize-test XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=client \
    "$program" >"$runtime/program.log" 2>&1 &
program_pid=$!
at_exit quietly kill "$program_pid"

# A request in the trace: libwayland writes an object as interface@id up to
# 1.22 and as interface#id from 1.23 on.
request() {
    grep -q -E "(^|[^a-z_])$1[@#][0-9]+\\.$2\\($3" "$runtime/program.log"
}

painted=
for _ in $(seq 150); do
    if request xdg_toplevel set_app_id '"example\.ovrik\.SoundSize"\)' \
        && request wl_surface attach 'wl_buffer[@#][0-9]+'; then
        painted=yes
        break
    fi
    ! process_ended "$program_pid" || break
    sleep 0.1
done
[ -n "$painted" ] || fail "no native Wayland window with the app id: $(grep -v '^\[' "$runtime/program.log" | head -n 5)"
request xdg_toplevel set_title '"Ovrik Sound file size calculator"\)' \
    || fail "the toplevel has another title"
echo "a native Wayland toplevel with app id example.ovrik.SoundSize and its title, painted"

# Everything else the program said: protocol lines start with a timestamp.
said=$(grep -v '^\[ *[0-9.]*\]' "$runtime/program.log" || true)
[ -z "$said" ] || fail "the program printed: $said"
echo "nothing printed besides the protocol"
