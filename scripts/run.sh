#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds, and starts the calculator.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Only the program: the tests and benchmarks are built by test.sh.
SOUNDSIZE_TARGETS=soundsize "$repo/scripts/setup.sh"
exec "${SOUNDSIZE_BUILD_DIR:-$repo/build}/app/soundsize" "$@"
