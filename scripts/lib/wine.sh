# shellcheck shell=bash
# Wine, to run what is cross-built for Windows: its prefixes and where it
# finds the program's DLLs.
#
#   wine_environment PREFIX        sets Wine up quietly on a prefix of its own
#   fresh_wine_prefix              a new Wine prefix in a temporary folder, $work
#   wine_dll_path QT-PREFIX        exports WINEPATH for cross-built programs
#   mingw_runtime_folder           prints the folder of the MinGW C++ run-time's DLLs
[ -z "${soundsize_wine_loaded:-}" ] || return 0
soundsize_wine_loaded=1
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/exits.sh"

# No prompts to install Mono or Gecko, which nothing here uses; quiet; and
# no menu entries, icons or file types in the user's desktop for what is
# installed into a prefix (winemenubuilder): the setup's shortcut is looked
# for inside the prefix.
# Wine's own fonts (Debian's fonts-wine: Tahoma, the nearest to Windows'
# dialog font) go into the prefix's Fonts folder, as links: Debian's Wine 8
# does not look in /usr/share/wine/fonts by itself, and falls back to a
# serif.
wine_environment() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    local font
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    for font in /usr/share/wine/fonts/*; do
        [ -e "$font" ] || continue
        [ -e "$WINEPREFIX/drive_c/windows/Fonts/${font##*/}" ] || ln -s "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
}

# A new Wine prefix in a new temporary folder (work, which a test may use
# for its own files too), made ready and removed with whatever still runs
# in it when the script exits. The programs run in it pick their own Qt
# platform, whatever the caller's environment names.
# shellcheck disable=SC2034 # work is for the scripts that call it
fresh_wine_prefix() {
    work=$(mktemp -d)
    at_exit rm -rf -- "$work"
    at_exit quietly timeout 30 wineserver --kill
    wine_environment "$work/prefix"
    unset QT_QPA_PLATFORM
    within 180 "Wine's set-up of a new prefix (wineboot --init)" --quiet wineboot --init
    within 120 "Wine (wineserver --wait) after setting up a new prefix" wineserver --wait
}

# Where Wine finds the DLLs of a cross-built program: Qt's and the MinGW
# run-time's. The Windows build's tests take it from here too.
wine_dll_path() {
    local runtime
    runtime=$(mingw_runtime_folder)
    export WINEPATH="$1/bin;$runtime;/usr/x86_64-w64-mingw32/lib"
}
mingw_runtime_folder() {
    dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"
}
