#!/usr/bin/env bash
# Installs what the build needs (when missing) and builds into build/:
# everything, or the targets named in SOUNDSIZE_TARGETS (space-separated).
# Run by run.sh and test.sh; safe to run on its own. package.sh sources it
# for install_missing_packages alone.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SOUNDSIZE_BUILD_DIR:-$repo/build}

# Installs what the package lists name and this machine lacks: the lists
# given, or scripts/debian-packages.txt.
install_missing_packages() {
    local wanted missing=()
    local lists=("$@")
    [ ${#lists[@]} -gt 0 ] || lists=("$repo/scripts/debian-packages.txt")
    mapfile -t wanted < <(grep -hv -e '^#' -e '^$' "${lists[@]}")
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing Debian packages: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
    local targets=()
    for target in ${SOUNDSIZE_TARGETS:-}; do
        targets+=(--target "$target")
    done
    cmake -S "$repo" -B "$build_dir" "$@"
    cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    install_missing_packages
    build "$@"
fi
