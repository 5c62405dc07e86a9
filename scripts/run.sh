#!/usr/bin/env bash
# Sets up what building and running the calculator needs on Debian 12 or
# 13 (debian/control's build dependencies and the package's own), builds
# the program alone, and starts it.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Only the program: the tests and benchmarks are built by test.sh.
SOUNDSIZE_PROGRAM_ONLY=1 SOUNDSIZE_TARGETS=soundsize "$repo/scripts/setup.sh"
exec "${SOUNDSIZE_BUILD_DIR:-$repo/build}/app/soundsize" "$@"
