# shellcheck shell=bash
# Virtual X11 displays for the tests and the screenshots: Xvfb with a
# window manager, and the windows shown on it.
#
#   start_x11 [SCREEN]             starts Xvfb and openbox, exports DISPLAY, and no session bus
#   find_window SECONDS PATTERN    prints the first visible window with a matching title
#   window_manager_running         whether a window manager runs on DISPLAY
#   either PID COMMAND...          whether COMMAND succeeds or the process PID has ended
[ -z "${soundsize_x11_loaded:-}" ] || return 0
soundsize_x11_loaded=1
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/exits.sh"

# A virtual X display with a window manager, stopped when the script exits.
# It waits for each to start, 30 seconds at most, and fails saying why.
start_x11() {
    local screen=${1:-1024x768x24} folder xvfb_pid openbox_pid
    folder=$(mktemp -d)
    at_exit rm -rf -- "$folder"
    # -noreset: by default an X server resets when its last client leaves,
    # and drops every connection not yet through its handshake. The first
    # check for the window manager below can be that last client while
    # openbox is still connecting, which then fails to open the display.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    at_exit quietly kill "$xvfb_pid"
    wait_until 30 either "$xvfb_pid" test -s "$folder/display" && [ -s "$folder/display" ] \
        || fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
    DISPLAY=":$(head -n 1 "$folder/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    # No session bus: none of the caller's desktop, and none that D-Bus
    # would start by itself. With no address given, libdbus (Qt's) and GLib
    # ask dbus-launch (Debian's dbus-x11, which desktops install) for the
    # display's bus, and it starts one and records it in ~/.dbus/session-bus;
    # an address that names no transport fails at once, quietly. The
    # program must work without a bus; a test that wants one starts its own
    # (on_x11.sh --session-bus: dbus-run-session gives the command its own
    # address).
    export DBUS_SESSION_BUS_ADDRESS=disabled:

    # Openbox's defaults, not the user's settings; an empty file would be
    # reported in a dialog on the screen, so an empty configuration.
    echo '<openbox_config xmlns="http://openbox.org/3.4/rc"/>' >"$folder/rc.xml"
    # Ready once it runs its start-up command: it names itself the window
    # manager (_NET_SUPPORTING_WM_CHECK) well before that, and a window
    # mapped in between is taken in as one that was there already, which
    # openbox never gives the focus. Openbox splits that command into words
    # itself, as a shell would (from its home folder): the file's name goes
    # in single quotes, each quote in it closed, escaped and opened again.
    # Its log and session files go into the folder too, not the user's cache.
    local ready=$folder/openbox-ready
    XDG_CACHE_HOME=$folder openbox --config-file "$folder/rc.xml" --startup "touch '${ready//\'/\'\\\'\'}'" \
        >"$folder/openbox.log" 2>&1 &
    openbox_pid=$!
    at_exit quietly kill "$openbox_pid"
    # Should openbox still fail, say what the X server was doing then.
    wait_until 30 either "$openbox_pid" test -e "$ready" \
        && [ -e "$ready" ] && window_manager_running \
        || fail "openbox did not start: $(cat "$folder/openbox.log")" \
                "(Xvfb on $DISPLAY $(process_ended "$xvfb_pid" && echo ended || echo running);" \
                "its socket: $(ls -l "/tmp/.X11-unix/X${DISPLAY#:}" 2>&1); its log: $(cat "$folder/xvfb.log"))"
}
window_manager_running() {
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]]
}
# Whether COMMAND succeeds or the process PID has ended: no use waiting longer.
either() {
    local pid=$1
    shift
    "$@" || process_ended "$pid"
}

# The first visible window whose title matches PATTERN, waited for at most
# SECONDS; prints its id. A search fails with an X error when a window it is
# looking at vanishes under it (Wine makes and drops windows while a program
# starts): such a search is made again, within the limit.
find_window() {
    local deadline=$((SECONDS + $1)) pattern=$2 found
    while :; do
        found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1) || true
        [ -z "$found" ] || break
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    echo "$found"
}
