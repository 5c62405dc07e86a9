#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds Qt for Windows (once,
# into the cache: see build-qt-windows.sh), cross-builds the program and its
# tests for 64-bit Windows into build-windows/ (SOUNDSIZE_WINDOWS_BUILD_DIR),
# and runs them under Wine on a virtual X display with a window manager: the
# test programs, then the setup program made by package-windows.sh,
# installed and used as a user would (tests/windows/smoke_test.sh).
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
windows_build "$@"
(cd "$windows_build_dir" && "$repo/tests/on_x11.sh" bash -c \
    'wineboot --init >/dev/null 2>&1; wineserver --wait; ctest --output-on-failure')
"$repo/scripts/package-windows.sh"
"$repo/tests/on_x11.sh" "$repo/tests/windows/smoke_test.sh" \
    "$repo/dist/$windows_package_name-setup.exe" "$windows_build_dir/broadcast_intl.exe"
