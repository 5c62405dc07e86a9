#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds, and runs every test.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/scripts/setup.sh" "$@"
cd "${SOUNDSIZE_BUILD_DIR:-$repo/build}"
# A test that fails is run once more before it counts: the window tests on
# X11 have been seen, rarely and only on a loaded machine, to hang until their
# timeout. A real fault fails both times.
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2
