#!/usr/bin/env bash
# A checkout in a folder whose path holds a space and double quotes, as a
# user's may (My "audio" tools): the README's run command, scripts/run.sh,
# sets up, builds the program there and starts it, and its window shows on
# a virtual X display and closes with the close box's message, exit status
# 0; then the page's tests (scripts/test-web.sh) pass there, unless
# SOUNDSIZE_WEB_TESTS=0, and git reads its history in the Debian 13 root
# as on this machine (package-windows.sh takes its time stamps from it).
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
# shellcheck source=scripts/lib/x11.sh
source "$here/../scripts/lib/x11.sh"

work=$(mktemp -d)
at_exit rm -rf -- "$work"
checkout="$work/My \"audio\" tools"
# The repository where the Debian 13 root does not see it by itself: not in
# /tmp, which it shares.
repository=$(mktemp -d -p /var/tmp)
at_exit rm -rf -- "$repository"
git -c safe.directory="$repo" -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1 \
    || fail "$repo is not a git checkout"
(cd "$repo" && git -c safe.directory="$repo" ls-files -z --cached --others --exclude-standard \
    | while IFS= read -r -d '' file; do if [ -e "$file" ]; then printf '%s\0' "$file"; fi; done \
    | tar --null -T - -cf -) | tar -C "$repository" -xf -
git -C "$repository" init -q
git -C "$repository" add -A
git -C "$repository" -c user.name=test -c user.email=test@localhost commit -q -m "The tree as it stands"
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
    "$checkout/scripts/test-web.sh" >"$work/web.log" 2>&1 \
        || fail "the page's tests failed in the checkout: $(tail -n 40 "$work/web.log")"
    echo "scripts/test-web.sh passed in $((SECONDS - started)) s: $(grep -E 'tests passed' "$work/web.log" | tail -n 1)"
    # As the checkout's own scripts go there.
    bash -c 'source "$1/scripts/lib/debian13.sh" && in_debian13 git -c safe.directory="$1" -C "$1" log -1 --format=%ct' \
        git_on_debian13 "$checkout" >/dev/null || fail "git cannot read the checkout's history on Debian 13"
    echo "git reads the checkout's history on Debian 13"
fi
