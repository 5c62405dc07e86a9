#!/usr/bin/env bash
# Builds the web page and serves it on the loopback address, printing the
# URL to open (port 8000, or the one given; 0 takes any free port), until
# Ctrl+C. Node.js serves it (web/serve.mjs), on Debian 13 as the tests do.
set -euo pipefail
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/web-build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/web-build.sh"
port=${1:-8000}
web_build
in_debian13 node "$repo/web/serve.mjs" "$web_build_dir/web/site" "$port"
