#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds Qt for Windows (once,
# into the cache: see build-qt-windows.sh), cross-builds the program and its
# tests for 64-bit Windows into build-windows/ (SOUNDSIZE_WINDOWS_BUILD_DIR),
# and runs them under Wine on a virtual X display with a window manager: the
# test programs, then the setup program made by package-windows.sh: built
# a second time to compare the bytes (tests/windows/reproducible_test.sh),
# installed and used as a user would (tests/windows/smoke_test.sh), its
# pages walked in English and Russian (setup_pages_test.sh), and an older
# version upgraded, a damaged folder repaired and a running copy left
# alone (upgrade_test.sh).
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
windows_build "$@"
(cd "$windows_build_dir" && "$repo/tests/on_x11.sh" bash -c \
    'wineboot --init >/dev/null 2>&1; wineserver --wait; ctest --output-on-failure')
"$repo/scripts/package-windows.sh"
package=$repo/dist/$(windows_package_name)
setup=$package-setup.exe
size=$(stat -c %s "$setup")
[ "$size" -lt 10000000 ] || fail "the setup program has grown to $size bytes, past 10 MB"
"$repo/tests/windows/reproducible_test.sh"
"$repo/tests/on_x11.sh" "$repo/tests/windows/smoke_test.sh" "$setup" "$windows_build_dir/broadcast_intl.exe"
"$repo/tests/on_x11.sh" "$repo/tests/windows/setup_pages_test.sh" "$setup" "$windows_build_dir/dialog_texts.exe"

# An older version, 0.9.0, with one file that this one lacks, to upgrade from.
older=$(mktemp -d)
at_exit "rm -rf '$older'"
echo "A file that only version 0.9.0 installs." >"$older/only-in-0.9.0.txt"
SOUNDSIZE_SETUP_VERSION=0.9.0 SOUNDSIZE_SETUP_EXTRA_FILE="$older/only-in-0.9.0.txt" SOUNDSIZE_DIST_DIR="$older" \
    "$repo/scripts/package-windows.sh" >/dev/null
"$repo/tests/on_x11.sh" "$repo/tests/windows/upgrade_test.sh" \
    "$older/$(windows_package_name 0.9.0)-setup.exe" "$setup" "$package.zip"
