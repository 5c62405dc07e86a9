# shellcheck shell=bash
# The Windows build: the program and its tests cross-built with MinGW-w64
# against Qt for Windows (scripts/build-qt-windows.sh), and Wine set up to
# run them.
#
#   windows_build [CMAKE-OPTION]...
#                                  cross-builds for Windows (see below)
[ -z "${soundsize_windows_build_loaded:-}" ] || return 0
soundsize_windows_build_loaded=1
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
# shellcheck source=scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

# The Windows build: installs what the cross build needs, builds (or finds)
# Qt for Windows, sets Wine up to run what is built, and configures and
# builds SOUNDSIZE_WINDOWS_BUILD_DIR (build-windows/) with the options
# given. Sets windows_build_dir, qt_windows, mingw_runtime and version.
# windows_build_target, when set, names the one target to build (and what
# it needs) instead of all.
# shellcheck disable=SC2034 # those are for the scripts that call it
windows_build() {
    install_build_dependencies
    install_missing_packages --from "$repo/scripts/debian-packages.txt" \
        --from "$repo/scripts/debian-packages-windows.txt"
    # Russian regional settings for Wine come from the Linux locale.
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
        echo "ru_RU.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        as_root locale-gen ru_RU.UTF-8
    fi

    windows_build_dir=${SOUNDSIZE_WINDOWS_BUILD_DIR:-$repo/build-windows}
    version=$(project_version)
    qt_windows=$("$repo/scripts/build-qt-windows.sh")
    mingw_runtime=$(mingw_runtime_folder)
    # The prefix belongs to this build, not to the user's cache: a second
    # checkout's tests running meanwhile would share its wineserver, and
    # every "wineserver --wait" here would wait on the other's programs.
    wine_environment "$windows_build_dir/wine-prefix"
    wine_dll_path "$qt_windows"
    cmake -S "$repo" -B "$windows_build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DSOUNDSIZE_QT_WINDOWS="$qt_windows" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$windows_build_dir" --parallel "$(nproc)" ${windows_build_target:+--target "$windows_build_target"}
}
