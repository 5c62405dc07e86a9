#!/usr/bin/env bash
# The Windows setup program as a user meets it, under Wine on a virtual X
# display with a window manager (run it through tests/on_x11.sh): installed
# silently into a fresh Wine prefix under Russian regional settings, started
# from its Start-menu shortcut's target, found by its title, changed from
# the keyboard and its result read back (through the clipboard); the About
# box's address handed to the Linux browser; the decimal separator switched
# while it runs; then uninstalled silently, leaving nothing behind.
# Usage: smoke_test.sh setup.exe broadcast_intl.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/exits.sh
source "$here/../../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/x11.sh
source "$here/../../scripts/lib/x11.sh"
# shellcheck source=scripts/lib/wine.sh
source "$here/../../scripts/lib/wine.sh"
setup=$(realpath "$1")
broadcast=$(realpath "$2")
export LC_ALL=ru_RU.UTF-8
fresh_wine_prefix
program_pid=
# The program, should a check fail while it runs (program_pid is read then).
stop_program() { [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null; }
at_exit stop_program
# The "browser": records the address Wine's shell hands to xdg-open.
mkdir "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

title="Ovrik Sound file size calculator"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\example.ovrik.SoundSize'
program_files=$(winepath -u 'C:\Program Files' 2>/dev/null)
install_dir="$program_files/Ovrik/Sound file size calculator"
shortcut="$(winepath -u 'C:\ProgramData' 2>/dev/null)/Microsoft/Windows/Start Menu/Programs/$title.lnk"

within 120 "the silent setup (wine $setup /S)" wine "$setup" /S
within 120 "Wine (wineserver --wait) after the silent setup" wineserver --wait
[ -f "$install_dir/soundsize.exe" ] || fail "nothing installed in $install_dir"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
wine reg query "$key" /v DisplayVersion >/dev/null 2>&1 || fail "not registered with Windows' installed programs"
echo "installed into $install_dir, with its shortcut and uninstall entry"

target=$("$here/shortcut_target.py" "$shortcut")
echo "the shortcut starts $target"
wine "$target" &
program_pid=$!
window=$(find_window 60 "^$title\$") \
    || fail "no window titled \"$title\""
echo "its window showed"
# A window that cannot be resized: the same least and greatest size.
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
least=$(sed -n 's/.*minimum size: //p' <<<"$hints")
greatest=$(sed -n 's/.*maximum size: //p' <<<"$hints")
[ -n "$least" ] && [ "$least" = "$greatest" ] || fail "the window can be resized: $hints"
echo "its size is fixed at $least"

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_filled() { [ -n "$(clipboard)" ]; }
read_result() {
    # From the first control, Tab to the result box and copy its text into
    # a clipboard emptied first, so that what is read is the new copy.
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    within 30 "activating the calculator's window" --quiet xdotool windowactivate --sync "$window" \
        || within 30 "focusing the calculator's window" xdotool windowfocus --sync "$window"
    xdotool key --window "$window" --delay 100 Tab Tab Tab Tab Tab ctrl+a ctrl+c
    wait_until 30 clipboard_filled || true
    clipboard
}
# Three minutes of 44100 Hz stereo 16-bit: from "Стерео", Tab to the minutes.
within 30 "activating the calculator's window" --quiet xdotool windowactivate --sync "$window" || true
xdotool key --window "$window" --delay 100 Tab Tab Tab Up Up Up shift+Tab shift+Tab shift+Tab
result=$(read_result)
[ "$result" = "30,2810668945313" ] || fail "3 min read back as \"$result\", not 30,2810668945313"
echo "3 min, 44100 Hz, stereo, 16 bit: $result (Russian settings: a comma)"

# The About box, and its address in the browser. Its keys go through XTEST,
# as from a real keyboard, to the box once it holds the keyboard focus, and
# not to its X window by id: xdotool sends a key event to a window by id
# (XSendEvent) whenever that window lacks the focus, deciding again for the
# press and for the release of every key, and Wine destroys the box's X
# window a few milliseconds after the box closes. The Escape that closes it
# would have its release sent to that destroyed window whenever xdotool is
# held up between the two for longer (a loaded machine), and fail with an X
# error (BadWindow).
xdotool key --window "$window" --delay 150 Tab space
about=$(find_window 20 '^About the Ovrik Sound file size calculator$') \
    || fail "no About box"
about_open() { xwininfo -id "$about" 2>/dev/null | grep -q IsViewable; }
about_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$about" ]; }
about_focused_or_closed() { about_focused || ! about_open; }
about_closed() { ! about_open; }
# Makes the box the window that the keyboard types into, or fails saying
# why it is not, WHEN (the step reached) told.
focus_about() {
    about_open || fail "the About box closed by itself $1"
    within 30 "activating the About box" --quiet xdotool windowactivate --sync "$about" \
        || within 30 "focusing the About box" --quiet xdotool windowfocus --sync "$about" || true
    wait_until 30 about_focused_or_closed || true
    about_open || fail "the About box closed by itself $1"
    about_focused || fail "the About box did not take the keyboard focus $1 (it is on $(xdotool getwindowfocus 2>&1))"
}
focus_about "as it opened"
xdotool key --delay 150 Tab space
wait_until 30 test -s "$work/opened" || true
grep -qx 'https://ovrik.example/' "$work/opened" 2>/dev/null || fail "the browser was not handed the address"
echo "the address went to the browser: $(cat "$work/opened")"
focus_about "after handing its address to the browser"
xdotool key Escape
wait_until 30 about_closed || fail "Escape did not close the About box"

# The user sets a full stop in the regional settings; Windows announces it.
wine reg add 'HKCU\Control Panel\International' /v sDecimal /d . /f >/dev/null 2>&1
within 60 "the announcement of the new regional settings ($broadcast)" wine "$broadcast"
xdotool key --window "$window" --delay 100 shift+Tab shift+Tab shift+Tab Down Up shift+Tab shift+Tab shift+Tab
result=$(read_result)
[ "$result" = "30.2810668945313" ] || fail "after the switch, read back as \"$result\", not 30.2810668945313"
echo "after switching the separator: $result"

kill "$program_pid" 2>/dev/null || true
program_pid=
within 60 "Wine (wineserver --wait) after the calculator was stopped" --quiet wineserver --wait || true

within 120 "the silent uninstaller" wine "$install_dir/uninstall.exe" /S
within 120 "Wine (wineserver --wait) after the silent uninstaller" wineserver --wait
[ -e "$install_dir" ] && fail "left behind: $(find "$install_dir")"
[ -e "$program_files/Ovrik" ] && fail "left behind: $program_files/Ovrik"
[ -e "$shortcut" ] && fail "the shortcut is left"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left"
echo "uninstalled without a trace"
