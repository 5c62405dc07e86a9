#!/usr/bin/env bash
# A command run in the Debian 13 root (in_debian13) is held in a PID
# namespace of its own there, and comes back as it went: its exit status,
# its end by a signal, its input and its output are the caller's. And a
# run ended in the page's tests leaves nothing running, here or in the
# Debian 13 root: scripts/test-web.sh, started in a session of its own, is
# ended once Chromium, Firefox ESR and WebKitGTK's MiniBrowser have each
# run for it, three times over: by a TERM to its process group (as CI's
# time limit ends a job), by an INT to that group (Ctrl+C), and by its
# caller's end (a KILL to the script alone, which no clean-up of its own
# follows). Each time every process that the run started must be gone
# within 30 seconds. They are told by a mark in their environment,
# SOUNDSIZE_RUN_MARK, which in_debian13 passes into the root and which
# every browser and driver inherits. The page's tests run as root, in the
# Debian 13 root: run it as root, or with sudo's permission at hand.
# SOUNDSIZE_WEB_TESTS=0 leaves it out (exit status 77, a skip), as does a
# Debian 13 machine, where in_debian13 runs its command directly.
# Usage: interrupted_run_test.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/exits.sh
source "$here/../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$here/../scripts/lib/debian13.sh"

if [ "${SOUNDSIZE_WEB_TESTS:-1}" = 0 ]; then
    echo "left out: the page's tests are (SOUNDSIZE_WEB_TESTS=0)"
    exit 77
fi
# On Debian 13 itself nothing runs in a root, and no namespace holds the
# page's tests.
if is_debian13; then
    echo "left out: this machine runs Debian 13, where in_debian13 runs its command directly"
    exit 77
fi
[ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null \
    || fail "the page's tests run as root, and sudo would ask for a password here"
work=$(mktemp -d)
at_exit rm -rf -- "$work"

status=0
in_debian13 sh -c 'exit 7' || status=$?
[ "$status" -eq 7 ] || fail "in_debian13 gave exit status $status for a command's 7"
# Ended by a signal, the command's process here ends by it too: bash
# says so ("Terminated"), as it does not for an exit status of 143.
status=0
bash -c 'source "$1" && in_debian13 sh -c "kill -TERM \$\$"' in_debian13 "$here/../scripts/lib/debian13.sh" \
    2>"$work/signalled" || status=$?
[ "$status" -eq 143 ] && grep -q Terminated "$work/signalled" \
    || fail "in_debian13 gave exit status $status for a command ended by a TERM, not its end by it: $(cat "$work/signalled")"
answer=$(printf 'in\n' | in_debian13 sh -c 'read -r line && echo "$line out" && cat /proc/1/cmdline | tr "\0" " "')
[[ $answer == "in out"* ]] || fail "in_debian13 did not pass its input and output on: $answer"
[[ $answer == *first_process.pl* ]] || fail "a command in the Debian 13 root is not in a PID namespace of its own: $answer"
echo "in_debian13 keeps its command's exit status, its end by a signal, its input and its output"

# The processes that carry the mark, as "PID NAME" lines; ended ones
# (zombies, whose environment reads empty) are not among them.
marked() {
    local file pid
    while IFS= read -r file; do
        pid=${file#/proc/}
        pid=${pid%/environ}
        echo "$pid $(cat "/proc/$pid/comm" 2>/dev/null)"
    done < <(as_root_grep -lzx "SOUNDSIZE_RUN_MARK=$mark" /proc/[0-9]*/environ)
}
as_root_grep() {
    if [ "$(id -u)" -eq 0 ]; then
        grep "$@" 2>/dev/null || true
    else
        sudo -n grep "$@" 2>/dev/null || true
    fi
}
# Whether each of the three browsers has run for the run so far.
seen=
all_browsers_seen() {
    seen+=$(marked | awk '{ print " " $2 }' | sort -u | tr -d '\n')
    [[ $seen == *" chromium"* && $seen == *" firefox-esr"* && $seen == *" MiniBrowser"* ]]
}
nothing_left() {
    [ -z "$(marked)" ]
}
browsers_seen_or_run_ended() {
    all_browsers_seen || process_ended "$run_pid"
}

run_pid=
stop_run() { [ -z "$run_pid" ] || kill -KILL -- "-$run_pid" 2>/dev/null || true; }
at_exit stop_run
for ending in "a TERM to its process group" "an INT to its process group" "its caller's end"; do
    mark=$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')
    seen=
    # INT as a terminal's Ctrl+C meets it: a command started with & here
    # would ignore it from the start.
    SOUNDSIZE_RUN_MARK=$mark setsid perl -e '$SIG{INT} = $SIG{QUIT} = "DEFAULT"; exec { $ARGV[0] } @ARGV' \
        "$here/../scripts/test-web.sh" </dev/null >"$work/run.log" 2>&1 &
    run_pid=$!
    # The build comes first, the whole of it on a first run.
    wait_until 900 browsers_seen_or_run_ended \
        || fail "the three browsers did not all run within 900 seconds (seen: $(tr ' ' '\n' <<<"$seen" | sort -u | paste -sd ' ')): $(tail -n 30 "$work/run.log")"
    process_ended "$run_pid" && fail "the run ended before it was ended: $(tail -n 30 "$work/run.log")"
    case $ending in
        "a TERM to its process group") kill -TERM -- "-$run_pid" ;;
        "an INT to its process group") kill -INT -- "-$run_pid" ;;
        "its caller's end") kill -KILL "$run_pid" ;;
    esac
    within 60 "scripts/test-web.sh, ended by a $ending" wait "$run_pid" || true
    run_pid=
    wait_until 30 nothing_left \
        || fail "ended by $ending, the run left running: $(marked | paste -sd ' ')"
    echo "ended by $ending once the three browsers had run: nothing of it left running"
done
