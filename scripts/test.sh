#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds, and runs every test:
# those of the Linux build, then the same program cross-built for Windows
# and tested under Wine (scripts/test-windows.sh; the first run builds Qt
# for Windows into the cache, which takes a while). SOUNDSIZE_WINDOWS_TESTS=0
# leaves the Windows part out.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/scripts/setup.sh" "$@"
(
    cd "${SOUNDSIZE_BUILD_DIR:-$repo/build}"
    # Each test runs once: one that fails now and then is broken, and is
    # mended by waiting for what it needs, never by a second try.
    ctest --output-on-failure --parallel "$(nproc)"
)
if [ "${SOUNDSIZE_WINDOWS_TESTS:-1}" != 0 ]; then
    "$repo/scripts/test-windows.sh"
fi
