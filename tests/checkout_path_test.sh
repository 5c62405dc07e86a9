#!/usr/bin/env bash
# A checkout in a folder whose path holds a space and double quotes, as a
# user's may (My "audio" tools): the README's run command, scripts/run.sh,
# sets up, builds the program there and starts it, and its window shows on
# a virtual X display and closes with the close box's message, exit status
# 0; then, unless SOUNDSIZE_WEB_TESTS=0, the checkout's own scripts build
# the page there, one of its tests passes there (served from the checkout,
# in Chromium), its zip is made there (scripts/package-web.sh), and git
# reads its history in the Debian 13 root as on this machine
# (package-windows.sh takes its time stamps from it). One test of the page
# shows that the path works: the rest test the page, which
# scripts/test-web.sh does once, from the tree itself.
# The checkout is a git worktree, as a developer's may be, of a repository
# of one commit that holds the tracked files as they stand here, edits
# included. It builds
# into folders of its own inside it; the cache it shares is only read
# (the Debian 13 root, npm's downloads), but for the link that the build
# reaches the checkout through (buildable_repo), which goes with it. The
# page's tests run as root, in the Debian 13 root: run it as root, or with
# sudo's permission at hand (scripts/test.sh asks for it first).
# Usage: checkout_path_test.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/exits.sh
source "$here/../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$here/../scripts/lib/project.sh"
# shellcheck source=scripts/lib/tree.sh
source "$here/../scripts/lib/tree.sh"
# shellcheck source=scripts/lib/x11.sh
source "$here/../scripts/lib/x11.sh"

work=$(mktemp -d)
at_exit rm -rf -- "$work"
checkout="$work/My \"audio\" tools"
# The repository where the Debian 13 root does not see it by itself: not in
# /tmp, which it shares.
repository=$(mktemp -d -p /var/tmp)
at_exit rm -rf -- "$repository"
tree_as_repository "$repository"
git -C "$repository" worktree add -q --detach "$checkout"
echo "a checkout in $checkout"
link=$(buildable_repo "$checkout")
at_exit rm -f -- "$link"
# Its own build folders, whatever the caller's are.
unset SOUNDSIZE_BUILD_DIR SOUNDSIZE_TARGETS SOUNDSIZE_PROGRAM_ONLY SOUNDSIZE_WEB_BUILD_DIR
cd "$checkout"

# The display's own files in a temporary folder whose path is as odd.
mkdir "$work/temporary \"files\" 'here'"
TMPDIR="$work/temporary \"files\" 'here'" start_x11
export QT_QPA_PLATFORM=xcb
title="Ovrik Sound file size calculator"
started=$SECONDS
"$checkout/scripts/run.sh" >"$work/run.log" 2>&1 &
run_pid=$!
stop_run() { [ -z "$run_pid" ] || kill "$run_pid" 2>/dev/null; }
at_exit stop_run
window=
calculator_shown() {
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
    [ -n "$window" ]
}
# The build comes first: a limit for a loaded machine.
wait_until 900 either "$run_pid" calculator_shown || true
[ -n "$window" ] || fail "scripts/run.sh showed no window: $(tail -n 30 "$work/run.log")"
[ -x "$checkout/build/app/soundsize" ] || fail "the program was not built into the checkout's build/"
echo "scripts/run.sh built the program and showed its window in $((SECONDS - started)) s"
/usr/bin/python3 "$here/close_window.py" "$window"
status=0
within 30 "the program, after its window was closed" wait "$run_pid" || status=$?
run_pid=
[ "$status" -eq 0 ] || fail "the program ended with exit status $status: $(tail -n 30 "$work/run.log")"
echo "closed with exit status 0"

if [ "${SOUNDSIZE_WEB_TESTS:-1}" = 0 ]; then
    echo "the page's tests and git on Debian 13 left out (SOUNDSIZE_WEB_TESTS=0)"
else
    [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null \
        || fail "the page's tests run as root, and sudo would ask for a password here"
    started=$SECONDS
    # As scripts/test-web.sh does it, with the checkout's own scripts, but
    # one test: a fresh shell, so that they find the checkout as theirs.
    # --no-tests=error: a test renamed would otherwise pass as none.
    bash -c '
        set -euo pipefail
        source "$1/scripts/lib/web-build.sh"
        web_build
        in_debian13 /bin/bash -c "$3" one_web_test "$1/scripts/lib/home.sh" "$web_build_dir" "$2"
        "$1/scripts/package-web.sh"' web_in_checkout "$checkout" web_page_worked_cases_chromium '
            source "$1" && home_of_its_own && cd "$2" && ctest --output-on-failure --no-tests=error -R "^$3\$"' \
        >"$work/web.log" 2>&1 \
        || fail "the page's build, test or zip failed in the checkout: $(tail -n 40 "$work/web.log")"
    ls "$checkout/dist"/soundsize-*-web.zip >/dev/null 2>&1 || fail "no web zip was made in the checkout's dist/"
    echo "the page built, tested in Chromium and zipped in the checkout in $((SECONDS - started)) s"
    # As the checkout's own scripts go there.
    bash -c 'source "$1/scripts/lib/debian13.sh" && in_debian13 git -c safe.directory="$1" -C "$1" log -1 --format=%ct' \
        git_on_debian13 "$checkout" >/dev/null || fail "git cannot read the checkout's history on Debian 13"
    echo "git reads the checkout's history on Debian 13"
fi
