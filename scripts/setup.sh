#!/usr/bin/env bash
# Installs what the build needs (when missing) and builds into build/
# (SOUNDSIZE_BUILD_DIR): everything, or the targets named in
# SOUNDSIZE_TARGETS (space-separated). With SOUNDSIZE_PROGRAM_ONLY=1 it
# installs only what building and running the program needs (as
# debian/control says) and leaves the benchmarks out; otherwise the test
# tools of scripts/debian-packages.txt too. Arguments go to CMake's
# configure step. Run by run.sh and test.sh; safe to run on its own.
set -euo pipefail
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"

source_dir=$(buildable_repo)
build_dir=${SOUNDSIZE_BUILD_DIR:-$source_dir/build}
if [ "${SOUNDSIZE_PROGRAM_ONLY:-0}" = 1 ]; then
    install_build_dependencies --no-tests
    benchmarks=OFF
else
    install_build_dependencies
    install_missing_packages --from "$repo/scripts/debian-packages.txt"
    benchmarks=ON
fi
targets=()
for target in ${SOUNDSIZE_TARGETS:-}; do
    targets+=(--target "$target")
done
# Said every time: a build folder keeps its settings, and one configured by
# run.sh would otherwise keep the benchmarks out of the test command's build.
cmake -S "$source_dir" -B "$build_dir" -DSOUNDSIZE_BUILD_BENCHMARKS="$benchmarks" "$@"
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
