#!/usr/bin/env bash
# Renders the calculator and the About box under the desktops' usual looks
# on a virtual X display, for a person to look at the controls' boundaries
# and focus marks: Fusion's own light palette, qt6ct's "darker" colour
# scheme, Breeze Dark's colours in a kdeglobals read by Qt's KDE theme, and
# Adwaita dark through Debian's qt6-gtk-platformtheme. In each, Tab has
# moved the focus to the minutes, so that the keyboard focus shows.
# The looks' settings go into a home folder of the script's own, never the
# user's. Breeze Dark's colours come from Debian's kde-style-breeze,
# downloaded and unpacked there rather than installed (it would bring KDE's
# libraries along).
# Usage: scripts/screenshot-themes.sh [folder]   (default: build/screenshots)
set -euo pipefail
# shellcheck source=scripts/lib/home.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/home.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
# shellcheck source=scripts/lib/x11.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.sh"
build=${SOUNDSIZE_BUILD_DIR:-$repo/build}
program=$build/app/soundsize
out=${1:-$build/screenshots}
[ -x "$program" ] || "$repo/scripts/setup.sh"
install_missing_packages imagemagick qt6ct qt6-gtk-platformtheme
mkdir -p "$out"

home_of_its_own
breeze=$HOME/breeze
mkdir -p "$breeze"
(cd "$breeze" && apt-get download kde-style-breeze >/dev/null 2>&1) \
    || fail "could not download kde-style-breeze for Breeze Dark's colours"
dpkg-deb -x "$breeze"/kde-style-breeze_*.deb "$breeze/unpacked"
breeze_dark=$breeze/unpacked/usr/share/color-schemes/BreezeDark.colors
[ -f "$breeze_dark" ] || fail "kde-style-breeze has no BreezeDark.colors"

mkdir -p "$XDG_CONFIG_HOME/qt6ct"
printf '%s\n' '[Appearance]' 'color_scheme_path=/usr/share/qt6ct/colors/darker.conf' 'custom_palette=true' \
    'style=Fusion' >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
cp "$breeze_dark" "$XDG_CONFIG_HOME/kdeglobals"

start_x11 800x600x24

# shoot NAME [VARIABLE=VALUE...]: the program under those settings, its
# window with the focus moved by Tab, and its About box with the focus on
# the address.
shoot() {
    local name=$1 window about program_pid
    shift
    env -u QT_QPA_PLATFORMTHEME -u XDG_CURRENT_DESKTOP -u KDE_SESSION_VERSION -u GTK_THEME "$@" "$program" &
    program_pid=$!
    window=$(find_window 15 '^Ovrik Sound file size calculator$') \
        || fail "the calculator's window did not show under $name"
    # From "Стерео", where the window opens, to the minutes.
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" Tab Tab Tab
    sleep 0.3
    import -window "$window" "$out/$name.png"
    # On to "?" (by keys: a theme's font may grow the design) and open it.
    xdotool key --window "$window" Tab Tab Tab space
    about=$(find_window 10 '^About the Ovrik') \
        || fail "the About box did not show under $name"
    xdotool key --window "$about" Tab
    sleep 0.3
    import -window "$about" "$out/$name-about.png"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    echo "wrote $out/$name.png and $out/$name-about.png"
}

shoot fusion-light
shoot qt6ct-darker QT_QPA_PLATFORMTHEME=qt6ct
shoot breeze-dark XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
shoot adwaita-dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
