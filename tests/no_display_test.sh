#!/usr/bin/env bash
# Without any display the program must say so in one line and exit with 1.
set -uo pipefail
program=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
status=$?
echo "exit status $status, said: $output"
[ "$status" -eq 1 ] || { echo "FAIL: expected exit status 1"; exit 1; }
[ "$(wc -l <<<"$output")" -eq 1 ] && grep -q 'no display' <<<"$output" || { echo "FAIL: expected one line about the display"; exit 1; }
