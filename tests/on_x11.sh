#!/usr/bin/env bash
# Runs a command against a real X11 server (Xvfb) under a window manager
# (openbox), on Qt's xcb platform: some key bindings and focus rules exist
# only there, where the offscreen platform the window tests use by default
# has none.
# Usage: on_x11.sh command [arguments...]
set -euo pipefail
# shellcheck source=scripts/lib/x11.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/x11.sh"
start_x11
export QT_QPA_PLATFORM=xcb
"$@"
