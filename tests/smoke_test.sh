#!/usr/bin/env bash
# The real program on an X display under a window manager that draws frames
# (run by on_x11.sh: Xvfb and openbox): checks its window as a user's
# desktop would see it, clicks and types into it, opens and closes the About
# box, closes the window with the close box's message and expects a clean
# exit.
# Usage: on_x11.sh smoke_test.sh path/to/soundsize
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/exits.sh
source "$here/../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/x11.sh
source "$here/../scripts/lib/x11.sh"

program=$1
title="Ovrik Sound file size calculator"
read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
work=$(mktemp -d)
program_pid=
at_exit rm -rf -- "$work"
# The program, should a check fail while it runs (program_pid is read then).
stop_program() { [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null; }
at_exit stop_program


# The program picks its platform as on a desktop.
unset QT_QPA_PLATFORM XDG_SESSION_TYPE
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "no window manager is running"

# Whether a window's frame, title bar and borders included, stands in the
# middle of the screen (to a pixel, for odd sizes); prints its geometry.
frame_centred() {
    local info x y width height extents left right top bottom
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    width=$(awk '/Width:/ {print $NF}' <<<"$info")
    height=$(awk '/Height:/ {print $NF}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9]*, [0-9]*, [0-9]*, [0-9]*' | tr -d ,)
    [ -n "$extents" ] || { echo "no frame yet"; return 1; }
    read -r left right top bottom <<<"$extents"
    local frame_x=$((x - left)) frame_y=$((y - top))
    local frame_width=$((width + left + right)) frame_height=$((height + top + bottom))
    echo "frame ${frame_width}x${frame_height}+${frame_x}+${frame_y}"
    local off_x=$((2 * frame_x + frame_width - screen_width)) off_y=$((2 * frame_y + frame_height - screen_height))
    [ "${off_x#-}" -le 1 ] && [ "${off_y#-}" -le 1 ]
}
# The window manager frames and places a window some time after it is
# mapped: waits for that, within a limit.
frame_centred_silently() { frame_centred "$1" >/dev/null; }
wait_frame_centred() {
    wait_until 30 frame_centred_silently "$1"
    frame_centred "$1"
}

"$program" 2>"$work/program.log" &
program_pid=$!

window=$(find_window 15 "^${title}\$") \
    || fail "the window \"$title\" did not appear: $(cat "$work/program.log")"
echo "window $window is mapped"

xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "window not viewable"
wait_frame_centred "$window" || fail "the window's frame is not centred on the screen"
echo "the window's frame is centred"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
minimum=$(grep -o 'minimum size: [0-9]* by [0-9]*' <<<"$hints" | grep -o '[0-9]* by [0-9]*')
maximum=$(grep -o 'maximum size: [0-9]* by [0-9]*' <<<"$hints" | grep -o '[0-9]* by [0-9]*')
[ -n "$minimum" ] && [ "$minimum" = "$maximum" ] || fail "window is resizable: $hints"
echo "fixed size $minimum"

shot() { xwd -silent -id "$window" | md5sum; }
before=$(shot)

# "Моно", then the seconds box's up button, then the Up key in that box.
xdotool mousemove --window "$window" 223 56 click 1
xdotool mousemove --window "$window" 143 37 click 1
xdotool key --window "$window" Up
changed_or_ended() { [ "$(shot)" != "$before" ] || process_ended "$program_pid"; }
wait_until 30 changed_or_ended || true
! process_ended "$program_pid" || fail "the program died on input: $(cat "$work/program.log")"
[ "$(shot)" != "$before" ] || fail "the window did not change after input"
echo "input changed the window"

# "?" opens the About box; Enter closes it again.
xdotool mousemove --window "$window" 300 240 click 1
about=$(find_window 10 '^About the Ovrik Sound file size calculator$') \
    || fail "the About box did not open"
echo "About box $about is shown"
wait_frame_centred "$about" || fail "the About box's frame is not centred on the screen"
xprop -id "$about" WM_TRANSIENT_FOR | grep -qi "# $(printf '0x%x' "$window")\$" \
    || fail "the About box does not belong to the calculator window: $(xprop -id "$about" WM_TRANSIENT_FOR)"
echo "the About box is centred and belongs to the calculator window"
# Through XTEST, like a real keyboard: the key goes to the focused window,
# once the window manager has made the box the active window.
about_viewable() { xwininfo -id "$about" 2>/dev/null | grep -q 'IsViewable'; }
about_closed() { ! about_viewable; }
about_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$about" ]; }
wait_until 30 about_active \
    || fail "the About box did not become the active window"
xdotool key Return
wait_until 30 about_closed || fail "Enter did not close the About box"
echo "Enter closed the About box"

/usr/bin/python3 "$here/close_window.py" "$window"
status=0
within 10 "the program, after its window was closed," wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/program.log")"
echo "closed with exit status 0"
