#!/usr/bin/env bash
# Builds the web page and measures it (bench/web_page.mjs): its weight,
# gzipped, and the time from navigation to its first result painted beside
# the floor (the same markup and style with one module script that writes
# one number in the browser's language), beside the markup and style with
# no script and beside an empty page, in Debian 13's Chromium, headless, and
# then in Firefox ESR and WebKitGTK; RUNS of each (20 by default). Ends with
# each engine's ratios: the first result against the floor and against the
# markup alone. OTHER-SITE, a site folder (another build's
# build-web/web/site, copied under /tmp), is measured in the same turns.
# Usage: bench-web.sh [RUNS [OTHER-SITE]]
set -euo pipefail
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/web-build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/web-build.sh"
runs=${1:-20}
other=()
if [ $# -gt 1 ]; then
    other=("$(realpath -- "$2")")
fi
web_build
in_debian13 node "$repo/bench/web_page.mjs" "$web_build_dir/web/site" "$runs" "${other[@]}"
