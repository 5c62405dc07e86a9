#!/usr/bin/env bash
# Renders the README's screenshots on a virtual X display: the calculator
# after a few real inputs (docs/screenshot.png) and the About box opened
# with a real click on "?" (docs/about.png).
# Usage: scripts/screenshot.sh [calculator.png [about.png]]
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
# shellcheck source=scripts/lib/x11.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.sh"
program=${SOUNDSIZE_BUILD_DIR:-$repo/build}/app/soundsize
out=${1:-$repo/docs/screenshot.png}
about_out=${2:-$repo/docs/about.png}
[ -x "$program" ] || "$repo/scripts/setup.sh"
install_missing_packages imagemagick

start_x11 800x600x24
"$program" &
program_pid=$!
at_exit quietly kill "$program_pid"
window=$(find_window 15 '^Ovrik Sound file size calculator$') \
    || fail "the calculator's window did not show"

# Three minutes of CD-quality stereo.
xdotool mousemove --window "$window" 30 44 click 1
xdotool key --window "$window" Up Up Up
sleep 0.3
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"

xdotool mousemove --window "$window" 300 240 click 1
about=$(find_window 10 '^About the Ovrik') \
    || fail "the About box did not show"
xdotool mousemove --window "$about" 180 112 # over the address: blue, with the hand
sleep 0.3
import -window "$about" "$about_out"
echo "wrote $about_out"
