#!/usr/bin/env bash
# Runs a command under Wine at one of Windows' display scalings: LogPixels,
# the dots per inch of the user's desktop settings (96 for 100 %, 120, 144,
# 192 for 200 %), which Wine 8 reads when a program starts. Each scaling has
# a Wine prefix of its own beside the one in use (WINEPREFIX-DPI-dpi), made
# on first use, so that no other program running meanwhile is scaled too.
# Usage: with_log_pixels.sh DOTS-PER-INCH COMMAND...
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"
dpi=$1
shift
[ -n "${WINEPREFIX:-}" ] || fail "no WINEPREFIX: run it in the Windows build's environment (windows_build)"
wine_environment "$WINEPREFIX-$dpi-dpi"
[ -f "$WINEPREFIX/system.reg" ] \
    || within 180 "Wine's set-up of the $dpi dpi prefix (wineboot --init)" --quiet wineboot --init
within 60 "Wine's registry (reg add LogPixels)" \
    --quiet wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    || fail "could not set LogPixels to $dpi in $WINEPREFIX"
within 120 "Wine (wineserver --wait) after setting LogPixels" wineserver --wait
status=0
"$@" || status=$?
# The prefix's Wine ends with the command: the next test in it (they take
# turns) may have another X display, and a wineserver still running would
# keep its desktop on this one, which goes when the command's test ends.
within 120 "Wine (wineserver --wait) after the command" wineserver --wait
exit "$status"
