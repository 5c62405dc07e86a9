#!/usr/bin/env bash
# The contrast figures of the Windows build under Wine (contrast_figures.cpp)
# at 100 % and 150 % (LogPixels 96 and 144), in Wine's default look and in
# Windows' "High Contrast Black" scheme: its colours written into
# HKCU\Control Panel\Colors, and the high-contrast setting turned on through
# SPI_SETHIGHCONTRAST by the program itself. Each look and scaling has a
# fresh Wine prefix of its own. Prints the figures; with a folder, also
# leaves the windows' pictures there, one folder per look. Not a test: it
# reports what falls short of WCAG's ratios, and where, for
# docs/accessibility.md.
# Usage: tests/windows/contrast_figures.sh [folder for the pictures]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/home.sh
source "$here/../../scripts/lib/home.sh"
# shellcheck source=scripts/lib/project.sh
source "$here/../../scripts/lib/project.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$here/../../scripts/lib/debian13.sh"
# shellcheck source=scripts/lib/windows-build.sh
source "$here/../../scripts/lib/windows-build.sh"
# shellcheck source=scripts/lib/x11.sh
source "$here/../../scripts/lib/x11.sh"
run_on_debian13 "$@"
pictures=${1:-}
[ -z "$pictures" ] || pictures=$(realpath "$pictures")
windows_build_target=contrast_figures
windows_build
program=$windows_build_dir/contrast_figures.exe

# Windows' "High Contrast Black": white text on black, yellow links, cyan
# selection, green for what is disabled.
high_contrast_colours=(
    ActiveBorder "0 0 0" ActiveTitle "0 0 0" AppWorkspace "0 0 0" Background "0 0 0"
    ButtonAlternateFace "0 0 0" ButtonDkShadow "255 255 255" ButtonFace "0 0 0" ButtonHilight "255 255 255"
    ButtonLight "255 255 255" ButtonShadow "255 255 255" ButtonText "255 255 255"
    GradientActiveTitle "0 0 0" GradientInactiveTitle "0 0 0" GrayText "63 242 63" Hilight "26 235 255"
    HilightText "0 0 0" HotTrackingColor "255 255 0" InactiveBorder "0 0 0" InactiveTitle "0 0 0"
    InactiveTitleText "255 255 255" InfoText "255 255 255" InfoWindow "0 0 0" Menu "0 0 0" MenuBar "0 0 0"
    MenuHilight "26 235 255" MenuText "255 255 255" Scrollbar "0 0 0" TitleText "255 255 255" Window "0 0 0"
    WindowFrame "255 255 255" WindowText "255 255 255"
)

home_of_its_own
start_x11 1280x1024x24
unset QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
for dpi in 96 144; do
    for look in default high-contrast; do
        wine_environment "$(mktemp -d)/prefix"
        at_exit rm -rf -- "$(dirname "$WINEPREFIX")"
        at_exit quietly env WINEPREFIX="$WINEPREFIX" timeout 30 wineserver --kill
        within 180 "Wine's set-up of the $dpi dpi $look prefix (wineboot --init)" --quiet wineboot --init
        within 60 "Wine's registry (reg add LogPixels)" \
            --quiet wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
        arguments=("$dpi dpi, $look")
        if [ "$look" = high-contrast ]; then
            set -- "${high_contrast_colours[@]}"
            while [ $# -gt 0 ]; do
                within 60 "Wine's registry (reg add Colors $1)" \
                    --quiet wine reg add 'HKCU\Control Panel\Colors' /v "$1" /t REG_SZ /d "$2" /f
                shift 2
            done
            arguments+=(--high-contrast)
        fi
        within 120 "Wine (wineserver --wait) after setting up the $dpi dpi $look prefix" wineserver --wait
        if [ -n "$pictures" ]; then
            mkdir -p "$pictures/$dpi-dpi-$look"
            arguments+=("$(winepath -w "$pictures/$dpi-dpi-$look")")
        fi
        within 300 "the contrast figures at $dpi dpi, $look" wine "$program" "${arguments[@]}"
        within 120 "Wine (wineserver --wait) after the figures at $dpi dpi, $look" wineserver --wait
    done
done
