#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, ASan and UBSan, and runs
# each for a bounded time from the committed seed corpus. Any finding (a
# crash, a sanitizer report, a broken property) stops it with a non-zero
# exit and leaves the input beside the build as crash-*; make it a row of
# the ordinary tests.
# Usage: fuzz/run.sh [seconds per target, default 30]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-${FUZZ_SECONDS:-30}}
build=${SOUNDSIZE_FUZZ_BUILD_DIR:-$repo/build-fuzz}
cxx=${FUZZ_CXX:-clang++}
mkdir -p "$build"

for target in read_frequency format_size; do
    "$cxx" -std=c++20 -O1 -g -Wall -Wextra -Wpedantic -I"$repo" \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
        "$repo/fuzz/fuzz_$target.cpp" "$repo/core/sound_size.cpp" -o "$build/fuzz_$target"

    # New inputs go to a scratch corpus; the committed seeds stay as they are.
    scratch=$(mktemp -d)
    echo "fuzzing $target for ${seconds}s"
    # Not stopped by set -e when the fuzzer fails, so that it is reported and
    # the scratch corpus removed.
    set +e
    "$build/fuzz_$target" -max_total_time="$seconds" -max_len=64 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/$target-" "$scratch" "$repo/fuzz/corpus/$target" 2>&1 | tail -n 12
    status=${PIPESTATUS[0]}
    set -e
    rm -rf "$scratch"
    [ "$status" -eq 0 ] || { echo "FAIL: fuzz_$target found a problem (status $status)"; exit 1; }
done
echo "fuzzing passed"
