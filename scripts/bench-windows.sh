#!/usr/bin/env bash
# Start-up to the first painted frame and peak memory of the Windows build
# under Wine, beside a one-label window built with the same Qt for Windows
# (bench/startup_memory.py). Sets everything up as test-windows.sh does.
# Usage: scripts/bench-windows.sh [runs]
set -euo pipefail
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/windows-build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows-build.sh"
run_on_debian13 "$@"
windows_build
/usr/bin/python3 "$repo/bench/startup_memory.py" "$windows_build_dir" "${1:-20}"
