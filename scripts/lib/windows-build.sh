# shellcheck shell=bash
# The Windows build: the program and its tests cross-built with MinGW-w64
# against Qt for Windows (scripts/build-qt-windows.sh), and Wine set up to
# run them.
#
#   windows_build [CMAKE-OPTION]...
#                                  cross-builds for Windows (see below)
#   russian_locale                 makes ru_RU.UTF-8 in the cache folder, exports LOCPATH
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
    russian_locale

    local source_dir
    source_dir=$(buildable_repo)
    windows_build_dir=${SOUNDSIZE_WINDOWS_BUILD_DIR:-$source_dir/build-windows}
    version=$(project_version)
    qt_windows=$("$repo/scripts/build-qt-windows.sh")
    mingw_runtime=$(mingw_runtime_folder)
    # The prefix belongs to this build, not to the user's cache: a second
    # checkout's tests running meanwhile would share its wineserver, and
    # every "wineserver --wait" here would wait on the other's programs.
    wine_environment "$windows_build_dir/wine-prefix"
    wine_dll_path "$qt_windows"
    cmake -S "$source_dir" -B "$windows_build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DSOUNDSIZE_QT_WINDOWS="$qt_windows" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$windows_build_dir" --parallel "$(nproc)" ${windows_build_target:+--target "$windows_build_target"}
}

# Russian regional settings for Wine come from the Linux locale. It is made
# once into the cache folder, for this C library's version, and the C
# library is pointed there (LOCPATH): the machine's own locales stay as
# they are. With LOCPATH set the C library reads no locale archive, only
# those folders and /usr/lib/locale, which holds C.UTF-8; the tests name
# one of the two.
russian_locale() {
    local folder new
    folder=$(cache_folder)/locales-$(dpkg-query -W -f='${Version}' libc6)
    if [ ! -d "$folder/ru_RU.UTF-8" ]; then
        mkdir -p "$folder"
        new=$(mktemp -d "$folder/new.XXXXXX")
        localedef -i ru_RU -f UTF-8 "$new/ru_RU.UTF-8" || fail "localedef could not make ru_RU.UTF-8"
        # Another build may have made it meanwhile: the first one stays.
        mv -T "$new/ru_RU.UTF-8" "$folder/ru_RU.UTF-8" 2>/dev/null || true
        rm -rf "$new"
    fi
    export LOCPATH=$folder
}
