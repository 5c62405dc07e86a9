#!/usr/bin/env bash
# Installs what the build needs (when missing) and builds into build/
# (SOUNDSIZE_BUILD_DIR): everything, or the targets named in
# SOUNDSIZE_TARGETS (space-separated). Arguments go to CMake's configure
# step. Run by run.sh and test.sh; safe to run on its own.
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

build_dir=${SOUNDSIZE_BUILD_DIR:-$repo/build}
install_missing_packages --from "$repo/scripts/debian-packages.txt"
targets=()
for target in ${SOUNDSIZE_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake -S "$repo" -B "$build_dir" "$@"
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
