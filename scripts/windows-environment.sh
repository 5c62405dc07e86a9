#!/usr/bin/env bash
# Sourced by the Windows scripts: installs what the cross build needs,
# builds (or finds) Qt for Windows, and sets up Wine to run what is built.
# windows_build [cmake options...] configures and builds build-windows/.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=setup.sh
source "$repo/scripts/setup.sh"
windows_build_dir=${SOUNDSIZE_WINDOWS_BUILD_DIR:-$repo/build-windows}
cache=${SOUNDSIZE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/soundsize}
# The program's version, and the names package-windows.sh gives its files in dist/.
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$repo/CMakeLists.txt" | head -n 1)
windows_package_name=soundsize-$version-win64

windows_packages() {
    install_missing_packages "$repo/scripts/debian-packages.txt" "$repo/scripts/debian-packages-windows.txt"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Russian regional settings for Wine come from the Linux locale.
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
        echo "ru_RU.UTF-8 UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        "${sudo[@]}" locale-gen ru_RU.UTF-8
    fi
}

windows_build() {
    windows_packages
    qt_windows=$("$repo/scripts/build-qt-windows.sh")
    mingw_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    # Wine: a prefix of the project's own, kept in the cache; no prompts to
    # install Mono or Gecko, which nothing here uses; quiet.
    export WINEPREFIX=$cache/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEPATH="$qt_windows/bin;$mingw_runtime;/usr/x86_64-w64-mingw32/lib"
    export WINEARCH=win64
    cmake -S "$repo" -B "$windows_build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DSOUNDSIZE_QT_WINDOWS="$qt_windows" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$windows_build_dir" --parallel "$(nproc)"
}
