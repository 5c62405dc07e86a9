#!/usr/bin/env bash
# Renders the README's Windows screenshot (docs/windows.png): the program
# cross-built for Windows (windows_build in lib/windows-build.sh), under Wine with
# Wine's own fonts on a virtual X display, after the same inputs as
# scripts/screenshot.sh: three minutes of CD-quality stereo.
# Usage: scripts/screenshot-windows.sh [windows.png]
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
# shellcheck source=scripts/lib/x11.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/windows-build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows-build.sh"
run_on_debian13 "$@"
out=${1:-$repo/docs/windows.png}
windows_build_target=soundsize
windows_build
install_missing_packages imagemagick

start_x11 800x600x24
unset QT_QPA_PLATFORM
# A Russian user's regional settings: the decimal comma.
export LC_ALL=ru_RU.UTF-8
within 180 "Wine's set-up of its prefix (wineboot --init)" --quiet wineboot --init
within 120 "Wine (wineserver --wait) after setting up its prefix" wineserver --wait
wine "$windows_build_dir/soundsize.exe" &
program_pid=$!
at_exit quietly kill "$program_pid"
window=$(find_window 60 '^Ovrik Sound file size calculator$') \
    || fail "the calculator's window did not show"
# From "Стерео", Tab to the minutes and step them up three times.
within 30 "activating the calculator's window" --quiet xdotool windowactivate --sync "$window" \
    || within 30 "focusing the calculator's window" xdotool windowfocus --sync "$window"
xdotool key --window "$window" --delay 100 Tab Tab Tab Up Up Up
sleep 0.5
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"
