#!/usr/bin/env bash
# The setup wizard's pages as a user goes through them with the keyboard,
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
# shellcheck source=scripts/lib/common.sh
source "$here/../../scripts/lib/common.sh"
setup=$(realpath "$1")
dialog_texts=$(realpath "$2")
work=$(mktemp -d)
at_exit "rm -rf '$work'"
at_exit 'wineserver --kill 2>/dev/null'

wine_environment "$work/prefix"
unset QT_QPA_PLATFORM
wineboot --init >/dev/null 2>&1
wineserver --wait

product="Ovrik Sound file size calculator"
install_dir="$(winepath -u 'C:\Program Files' 2>/dev/null)/Ovrik/Sound file size calculator"
shots=${SOUNDSIZE_SCREENSHOT_DIR:-}

# What the wizard's window shows now: its title and its controls' texts.
page_texts() {
    wine "$dialog_texts" "$product" 2>/dev/null | tr -d "\r" | sed "s/ *$//" >"$work/page" || true
}
page_shows() {
    page_texts
    grep -qxF "$1" "$work/page"
}
# Waits for the page that shows TEXT (a whole line), checks the window's
# title, takes its picture, and presses KEY.
page() {
    local text=$1 key=$2 picture=$3 window
    wait_until 60 page_shows "$text" || fail "$language: no page showing \"$text\"; the window shows: $(cat "$work/page")"
    head -n 1 "$work/page" | grep -qxF "$caption" \
        || fail "$language: the window's title is \"$(head -n 1 "$work/page")\", not \"$caption\""
    echo "$language: $picture page: \"$text\""
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        import -window root "$shots/$language-$picture.png"
    fi
    window=$(xdotool search --onlyvisible --class "$wizard_class" | tail -n 1)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --window "$window" "$key"
}

# The calculator, started by the setup program, in this prefix.
calculator_ended() {
    local pid
    for pid in $(pgrep -f '[\/]soundsize\.exe'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 1
    done
    return 0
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
    wizard_class='setup\.exe$'
    wine "$setup" &
    setup_pid=$!
    page "$welcome" Return 1-welcome
    page "$folder" Return 2-folder
    page "$done_text" Return 3-progress
    page "$finish" Return 4-finish
    grep -qxF "$run" "$work/page" || fail "$language: the last page offers no \"$run\""
    wait "$setup_pid" || fail "$language: the setup program failed"
    program=$(timeout 60 xdotool search --sync --onlyvisible --name "^$product\$" | head -n 1) \
        || fail "$language: Finish did not start the calculator"
    echo "$language: Finish started the calculator"
    if [ -n "$shots" ]; then
        import -window root "$shots/$language-5-started.png"
    fi
    xdotool windowactivate --sync "$program" 2>/dev/null || xdotool windowfocus --sync "$program"
    xdotool key alt+F4
    # Gone, and its running-copy mutex with it, before the uninstaller looks.
    wait_until 30 calculator_ended || fail "the calculator did not close"

    caption=$uninstall_caption
    wizard_class='^un\.exe$'
    wine "$install_dir/uninstall.exe"
    page "$confirm" Return 6-uninstall-confirm
    page "$done_text" Return 7-uninstall-progress
    wineserver --wait
    [ -e "$install_dir" ] && fail "$language: the uninstaller left $(find "$install_dir")"
    echo "$language: uninstalled"
done
