#!/usr/bin/env bash
# The setup wizard's pages as a user goes through them,
# under Wine on a virtual X display (run it through tests/on_x11.sh), in a
# fresh Wine prefix: once with English display and regional settings, once
# with Russian ones (Wine takes both from LC_ALL). Each page must show in
# that language: welcome, folder, progress, and the last, where "run"
# is checked and Finish starts the calculator; then the uninstaller's
# confirmation and progress pages, in the same language.
# SOUNDSIZE_SCREENSHOT_DIR, when set, gets a picture of every page.
# Usage: setup_pages_test.sh setup.exe dialog_texts.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/exits.sh
source "$here/../../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/packages.sh
source "$here/../../scripts/lib/packages.sh"
# shellcheck source=scripts/lib/x11.sh
source "$here/../../scripts/lib/x11.sh"
# shellcheck source=scripts/lib/wine.sh
source "$here/../../scripts/lib/wine.sh"
setup=$(realpath "$1")
dialog_texts=$(realpath "$2")
fresh_wine_prefix

product="Ovrik Sound file size calculator"
install_dir="$(winepath -u 'C:\Program Files' 2>/dev/null)/Ovrik/Sound file size calculator"
shots=${SOUNDSIZE_SCREENSHOT_DIR:-}
# ImageMagick takes the pictures; only this option needs it.
[ -z "$shots" ] || install_missing_packages imagemagick

# What the wizard's window shows now: its title and its controls' texts.
page_texts() {
    wine "$dialog_texts" "$product" 2>/dev/null | tr -d "\r" | sed "s/ *$//" >"$work/page" || true
}
page_shows() {
    page_texts
    grep -qxF "$1" "$work/page"
}
shown_windows() {
    local window
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        printf '"%s" (%s); ' "$(xdotool getwindowname "$window")" "$(xprop -id "$window" WM_CLASS | sed 's/.*= //')"
    done
}
# Waits for the page that shows TEXT (a whole line), checks the window's
# title, takes its picture, and presses its default button (Next, Install,
# Finish, Uninstall, Close) as a click would.
page() {
    local text=$1 picture=$2
    wait_until 60 page_shows "$text" \
        || fail "$language: no page showing \"$text\"; the window shows: $(cat "$work/page"); the display shows: $(shown_windows)"
    head -n 1 "$work/page" | grep -qxF "$caption" \
        || fail "$language: the window's title is \"$(head -n 1 "$work/page")\", not \"$caption\""
    echo "$language: $picture page: \"$text\""
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        import -window root "$shots/$language-$picture.png"
    fi
    # The button is enabled once the page has settled (the folder page
    # checks its folder first).
    wait_until 30 press_default_button || fail "$language: the $picture page's button stayed disabled"
}
press_default_button() {
    wine "$dialog_texts" "$product" next >/dev/null 2>&1
}

calculator_closed() {
    ! xdotool search --onlyvisible --name "^$product\$" >/dev/null 2>&1
}

for language in english russian; do
    if [ "$language" = english ]; then
        export LC_ALL=C.UTF-8
        caption="$product Setup"
        uninstall_caption="$product Uninstall"
        welcome="Welcome to $product Setup"
        folder="Choose Install Location"
        done_text="Completed"
        finish="Completing $product Setup"
        run="&Run $product"
        confirm="Uninstall $product"
    else
        export LC_ALL=ru_RU.UTF-8
        caption="Установка $product"
        uninstall_caption="Удаление $product"
        welcome="Вас приветствует мастер установки $product"
        folder="Выбор папки установки"
        done_text="Готово"
        finish="Завершение работы мастера установки $product"
        run="&Запустить $product"
        confirm="Удаление $product"
    fi
    wine "$setup" &
    setup_pid=$!
    page "$welcome" 1-welcome
    page "$folder" 2-folder
    page "$done_text" 3-progress
    page "$finish" 4-finish
    grep -qxF "$run" "$work/page" || fail "$language: the last page offers no \"$run\""
    within 60 "$language: the setup program, after Finish" wait "$setup_pid" \
        || fail "$language: the setup program failed"
    find_window 60 "^$product\$" >/dev/null || fail "$language: Finish did not start the calculator"
    echo "$language: Finish started the calculator"
    if [ -n "$shots" ]; then
        import -window root "$shots/$language-5-started.png"
    fi
    wine "$dialog_texts" "$product" close >/dev/null 2>&1 || fail "$language: no calculator window to close"
    # Its window gone, the program ends and frees its running-copy mutex,
    # seconds before the uninstaller's confirmation page lets it look.
    wait_until 30 calculator_closed || fail "$language: the calculator did not close"

    caption=$uninstall_caption
    wine "$install_dir/uninstall.exe"
    page "$confirm" 6-uninstall-confirm
    page "$done_text" 7-uninstall-progress
    within 120 "$language: Wine (wineserver --wait) after the uninstaller" wineserver --wait
    [ -e "$install_dir" ] && fail "$language: the uninstaller left $(find "$install_dir")"
    echo "$language: uninstalled"
done
