#!/usr/bin/env bash
# Builds the web page (web/: the core compiled to WebAssembly by Debian 13's
# Emscripten) and runs its tests, on Debian 13 (in_debian13 in lib/debian13.sh:
# here on Debian 13, in the Debian 13 root elsewhere), so that its Node.js
# and its browsers are the same on either release: the core's cases and the
# fuzzers' corpus against the module in Node, and every test of the page in
# Chromium and Firefox ESR, headless, and in WebKitGTK's MiniBrowser on an
# Xvfb display of its own. Arguments go to CMake's configure step. Ended
# (TERM, INT, or its caller's end), it leaves nothing running: what it
# started in the root ends with the root's PID namespace (in_debian13).
set -euo pipefail
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/web-build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/web-build.sh"
web_build "$@"
# Each test runs once, as in test.sh. The browsers keep their profiles,
# crash reports and settings in a home of their own, removed afterwards:
# on a Debian 13 machine the home they would find is the user's.
in_debian13 /bin/bash -c 'source "$2" && home_of_its_own && cd "$1" && ctest --output-on-failure --parallel "$(nproc)"' \
    test_web "$web_build_dir" "$repo/scripts/lib/home.sh"
"$repo/tests/web_reproducible_test.sh"
