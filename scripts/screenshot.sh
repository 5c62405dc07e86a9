#!/usr/bin/env bash
# Renders the README's screenshots on a virtual X display: the calculator
# after a few real inputs (docs/screenshot.png) and the About box opened
# with a real click on "?" (docs/about.png).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${SOUNDSIZE_BUILD_DIR:-$repo/build}/app/soundsize
out=${1:-$repo/docs/screenshot.png}
about_out=${2:-$repo/docs/about.png}
[ -x "$program" ] || "$repo/scripts/setup.sh"
command -v import >/dev/null || {
    sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get install -y --no-install-recommends imagemagick
}

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"

"$program" &
program_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Ovrik Sound file size calculator$' | head -n 1)

# Three minutes of CD-quality stereo.
xdotool mousemove --window "$window" 30 44 click 1
xdotool key --window "$window" Up Up Up
sleep 0.3
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"

xdotool mousemove --window "$window" 300 240 click 1
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About the Ovrik' | head -n 1)
xdotool mousemove --window "$about" 180 112 # over the address: blue, with the hand
sleep 0.3
import -window "$about" "$about_out"
echo "wrote $about_out"
kill "$program_pid"
