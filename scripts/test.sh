#!/usr/bin/env bash
# Sets everything up on a Debian 12 or 13 machine, builds, and runs every
# test: those of the Linux build; on a machine that is not Debian 13, the
# same Linux build and suite again in a Debian 13 root (in_debian13 in
# scripts/lib/debian13.sh; made once into the cache), into build-debian13/;
# the web page's (scripts/test-web.sh: the core in WebAssembly, the page
# in Chromium, Firefox ESR and WebKitGTK, on Debian 13); and the same
# program cross-built for Windows and tested under Wine
# (scripts/test-windows.sh; the first run builds Qt for Windows into the
# cache, which takes a while). Once this machine has its packages and the
# Linux build is made, the suites run side by side (each test still once),
# each one's output printed whole once it has ended, and a table of their
# times closes the run.
# SOUNDSIZE_DEBIAN13_TESTS=0 leaves the second part out,
# SOUNDSIZE_WEB_TESTS=0 the web page's, SOUNDSIZE_WINDOWS_TESTS=0 the
# Windows part. Arguments go to
# CMake's configure step of the Linux builds. The machine's apt
# configuration (/etc/apt) must come out as it went in, but for what the
# packages installed meanwhile put there (apt_configuration), and the suites
# may write nothing into the user's home but the cache (see below).
set -euo pipefail
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
# shellcheck source=scripts/lib/steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/steps.sh"
apt_before=$(apt_configuration)
# Everything below runs with a home of its own, made here and empty, and
# with no XDG folder of the user's named, so that whatever the suites would
# write into a user's home (beside the cache, which stays where it is)
# lands in it, where nothing else writes: it must come out empty. Watching
# the user's own home instead would see a desktop or a browser writing
# there meanwhile too. Nor do they reach the user's session bus, whose
# services (dconf's, the accessibility bus) would write into the user's
# home: a test that needs a bus starts its own (tests/on_x11.sh), and none
# is started for them either (see start_x11 in scripts/lib/x11.sh).
SOUNDSIZE_CACHE_DIR=$(cache_folder)
export SOUNDSIZE_CACHE_DIR
home=$(mktemp -d)
at_exit rm -rf -- "$home"
export HOME=$home DBUS_SESSION_BUS_ADDRESS=disabled:
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
timed "set-up and the Linux build" "$repo/scripts/setup.sh" "$@"

# Side by side from here. apt installs one set of packages at a time, and a
# suite in the background cannot ask for sudo's password: what the suites
# would install on this machine is installed first, and sudo asked now.
if [ "${SOUNDSIZE_DEBIAN13_TESTS:-1}" != 0 ] || [ "${SOUNDSIZE_WEB_TESTS:-1}" != 0 ] \
    || [ "${SOUNDSIZE_WINDOWS_TESTS:-1}" != 0 ]; then
    as_root true
fi
if is_debian13; then
    [ "${SOUNDSIZE_WEB_TESTS:-1}" = 0 ] || install_missing_packages --from "$repo/scripts/debian-packages-web.txt"
    [ "${SOUNDSIZE_WINDOWS_TESTS:-1}" = 0 ] || install_missing_packages --from "$repo/scripts/debian-packages-windows.txt"
elif [ "${SOUNDSIZE_WEB_TESTS:-1}" != 0 ]; then
    command -v npm >/dev/null || install_missing_packages npm
fi
# Each test runs once: one that fails now and then is broken, and is
# mended by waiting for what it needs, never by a second try.
beside "the Linux build's tests" \
    ctest --test-dir "${SOUNDSIZE_BUILD_DIR:-$repo/build}" --output-on-failure --parallel "$(nproc)"
if [ "${SOUNDSIZE_DEBIAN13_TESTS:-1}" != 0 ] && ! is_debian13; then
    beside "the Linux build and its tests on Debian 13" \
        env SOUNDSIZE_BUILD_DIR="${SOUNDSIZE_DEBIAN13_BUILD_DIR:-$(buildable_repo)/build-debian13}" \
        SOUNDSIZE_WINDOWS_TESTS=0 SOUNDSIZE_WEB_TESTS=0 \
        bash -c 'source "$0" && in_debian13 "$@"' "$repo/scripts/lib/debian13.sh" "$repo/scripts/test.sh" "$@"
fi
if [ "${SOUNDSIZE_WEB_TESTS:-1}" != 0 ]; then
    beside "the web page and its tests" "$repo/scripts/test-web.sh"
fi
if [ "${SOUNDSIZE_WINDOWS_TESTS:-1}" != 0 ]; then
    beside "the Windows build and its tests under Wine" "$repo/scripts/test-windows.sh"
fi
suites=0
await_steps || suites=$?
print_times "each suite's time"
[ "$suites" -eq 0 ] || fail "a suite failed (above)"
written=$(find "$home" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | sed 's|^|~/|' | paste -sd ' ')
[ -z "$written" ] || fail "the tests wrote into the home folder: $written"
apt_after=$(apt_configuration)
[ "$apt_after" = "$apt_before" ] \
    || fail "the tests changed the machine's apt configuration: $(diff <(echo "$apt_before") <(echo "$apt_after"))"
