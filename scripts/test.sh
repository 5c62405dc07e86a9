#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds, and runs every test.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/scripts/setup.sh" "$@"
cd "${SOUNDSIZE_BUILD_DIR:-$repo/build}"
ctest --output-on-failure --parallel "$(nproc)"
