#!/usr/bin/env bash
# Runs a cross-built test program under Wine and prints its log. Wine drops
# what a QtTest program writes when its standard output is a pipe or a file
# rather than a console (its list of functions gets through, its results do
# not), so the results go to a log file that is printed afterwards.
# Usage: run_test.sh test.exe [test arguments...]
set -uo pipefail
program=$1
shift
log=$(mktemp --suffix=.txt)
trap 'rm -f "$log"' EXIT
"${SOUNDSIZE_WINE:-wine}" "$program" -o "$(winepath -w "$log"),txt" "$@"
status=$?
cat "$log"
exit "$status"
