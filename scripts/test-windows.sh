#!/usr/bin/env bash
# On Debian 13 (elsewhere in the Debian 13 root: run_on_debian13 in
# lib/debian13.sh), sets everything up, builds Qt for Windows (once, into the
# cache: see build-qt-windows.sh), cross-builds the program and its
# tests for 64-bit Windows into build-windows/ (SOUNDSIZE_WINDOWS_BUILD_DIR),
# and runs, side by side, each on a virtual X display with a window manager
# of its own, under Wine: the test programs, while the setup program and zip
# are made (package-windows.sh); then that setup program built a second
# time to compare the bytes (tests/windows/reproducible_test.sh), installed
# and used as a user would (tests/windows/smoke_test.sh), its pages walked
# in English and Russian (setup_pages_test.sh), and an older version
# upgraded, a damaged folder repaired and a running copy left alone
# (upgrade_test.sh). Each one's output is printed whole once it has ended,
# and a table of the steps' times closes it. Every step has a time limit (within, in lib/exits.sh), far
# above what it takes, that stops a hung Wine and says which step did not
# finish; the test programs have CTest's.
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/windows-build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows-build.sh"
# shellcheck source=scripts/lib/steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/steps.sh"
run_on_debian13 "$@"
timed "the cross build" windows_build "$@"
# Side by side from here, every step on an X display and in Wine prefixes
# of its own: the test programs, while the setup program is made, and then
# each test of the setup program. The test programs run side by side too,
# but for those that take turns in a prefix (tests/CMakeLists.txt).
test_programs() {
    cd "$windows_build_dir"
    "$repo/tests/on_x11.sh" bash -c '
        source "$1/scripts/lib/exits.sh"
        within 180 "setting up the Wine prefix (wineboot --init)" --quiet wineboot --init
        within 120 "Wine (wineserver --wait) after setting up its prefix" wineserver --wait
        # Each test program has a limit: its own, or else 300 s.
        ctest --output-on-failure --timeout 300 --parallel "$(nproc)"' test_programs "$repo"
}
beside "the test programs (ctest)" test_programs
timed "the setup program and zip (scripts/package-windows.sh)" "$repo/scripts/package-windows.sh"
package=$repo/dist/$(windows_package_name)
setup=$package-setup.exe
size=$(stat -c %s "$setup")
[ "$size" -lt 10000000 ] || fail "the setup program has grown to $size bytes, past 10 MB"
beside "a second build, compared (tests/windows/reproducible_test.sh)" \
    within 900 "the second build (tests/windows/reproducible_test.sh)" "$repo/tests/windows/reproducible_test.sh"
beside "installed and used (tests/windows/smoke_test.sh)" within 600 "the smoke test (tests/windows/smoke_test.sh)" \
    "$repo/tests/on_x11.sh" "$repo/tests/windows/smoke_test.sh" "$setup" "$windows_build_dir/broadcast_intl.exe"
beside "the setup's pages (tests/windows/setup_pages_test.sh)" \
    within 600 "the setup's pages (tests/windows/setup_pages_test.sh)" \
    "$repo/tests/on_x11.sh" "$repo/tests/windows/setup_pages_test.sh" "$setup" "$windows_build_dir/dialog_texts.exe"

# An older version, 0.9.0, with one file that this one lacks, to upgrade from.
older=$(mktemp -d)
at_exit rm -rf -- "$older"
echo "A file that only version 0.9.0 installs." >"$older/only-in-0.9.0.txt"
upgrade() {
    SOUNDSIZE_SETUP_VERSION=0.9.0 SOUNDSIZE_SETUP_EXTRA_FILE="$older/only-in-0.9.0.txt" SOUNDSIZE_DIST_DIR="$older" \
        "$repo/scripts/package-windows.sh" >/dev/null
    within 600 "the upgrade test (tests/windows/upgrade_test.sh)" "$repo/tests/on_x11.sh" "$repo/tests/windows/upgrade_test.sh" \
        "$older/$(windows_package_name 0.9.0)-setup.exe" "$setup" "$package.zip"
}
beside "0.9.0 upgraded, repaired (tests/windows/upgrade_test.sh)" upgrade
steps=0
await_steps || steps=$?
print_times "the Windows suite's times"
[ "$steps" -eq 0 ] || fail "a step of the Windows suite failed (above)"
