# shellcheck shell=bash
# Exits, clean-ups and time limits, for the scripts in scripts/ and the
# shell tests in tests/.
#
#   fail MESSAGE...                says what went wrong on standard error, exits 1
#   at_exit COMMAND [ARGUMENT]...  runs COMMAND with its arguments, as given, when the
#                                  script exits; the last one given first
#   quietly COMMAND...             runs COMMAND with its error output going nowhere
#   wait_until SECONDS COMMAND...  runs COMMAND until it succeeds; fails after SECONDS
#                                  (every 0.05 s, or every wait_until_interval seconds)
#   within SECONDS WHAT COMMAND... runs COMMAND, stopped and failing with "WHAT did not
#                                  finish" after SECONDS (see below)
#   process_ended PID              whether the process PID has ended
#   ended_status PID WHAT          the exit status of PID, a child that has ended,
#                                  collected within 10 seconds (for within)
[ -z "${soundsize_exits_loaded:-}" ] || return 0
soundsize_exits_loaded=1

fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# One EXIT trap runs them all, so that helpers and scripts can each add
# their own clean-up. An interrupted script cleans up too. Each clean-up is
# kept as its words, one element each, and run as a command, never read
# again as shell text: a path holding a quote or a $ stays that path.
# exit_words holds the words of all of them in turn, exit_word_counts how
# many each has.
exit_words=()
exit_word_counts=()
at_exit() {
    [ $# -gt 0 ] || fail "at_exit: no command given"
    exit_words+=("$@")
    exit_word_counts+=("$#")
    trap run_exit_commands EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}
run_exit_commands() {
    local i end=${#exit_words[@]} count
    for ((i = ${#exit_word_counts[@]} - 1; i >= 0; i--)); do
        count=${exit_word_counts[i]}
        end=$((end - count))
        "${exit_words[@]:end:count}" || true
    done
}

# For clean-ups that may find their work done already: a process that has
# ended, a server that is gone.
quietly() {
    "$@" 2>/dev/null
}

# A wait of an hour, as a run's suites have, asks once a second rather
# than twenty times.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep "${wait_until_interval:-0.05}"
    done
}

# A limit on a wait: runs COMMAND (a program) and waits for it SECONDS at
# most; past them it stops COMMAND and whatever COMMAND started (timeout
# signals its whole process group, with a KILL ten seconds after the TERM)
# and fails, saying that WHAT did not finish in time. Otherwise its status
# is COMMAND's. Wine can hang (a program that never ends, a wineserver that
# never goes), and these waits run outside CTest's limits. `within SECONDS
# WHAT wait PID` waits the same way for a process that this shell (not a
# subshell) started with &: its end is watched for, and only then is it
# waited for, which collects its status at once. With --quiet before
# COMMAND, what COMMAND writes goes nowhere, but a failure to finish is
# still told. The limits are for a loaded machine: they stop a hang, and
# are far above what a wait takes.
within() {
    local limit=$1 what=$2 quiet='' status=0
    shift 2
    if [ "$1" = --quiet ]; then
        quiet=1
        shift
    fi
    if [ "$1" = wait ] && [ $# -eq 2 ]; then
        if ! wait_until "$limit" process_ended "$2"; then
            kill "$2" 2>/dev/null || true
            fail "$what did not finish within $limit seconds"
        fi
        ended_status "$2" "$what"
        return
    fi
    if [ -n "$quiet" ]; then
        timeout --kill-after=10 "$limit" "$@" </dev/null >/dev/null 2>&1 || status=$?
    else
        timeout --kill-after=10 "$limit" "$@" || status=$?
    fi
    # 124: stopped by the TERM; 137: by the KILL that followed it.
    case $status in
        124 | 137) fail "$what did not finish within $limit seconds" ;;
    esac
    return "$status"
}
# The exit status of PID, a child of this shell that has ended: the
# shell's wait collects it at once. The wait is bounded all the same, since
# the shell's own has no limit: a watchdog's USR1 ends it after ten seconds
# (a trapped signal returns from wait), and the child, still there then and
# not reaped, tells such an end from a status of the child's own. The
# watchdog reads from a pipe that this shell holds open while it waits, and
# goes by itself when it is closed: a signal to end it could be lost, if it
# came while the watchdog still had this shell's traps (at_exit's), and the
# watchdog would then end a later wait.
ended_status() {
    local pid=$1 what=$2 shell=$BASHPID watching status=0
    trap : USR1
    exec {watching}> >(read -r -t 10 || [ $? -le 128 ] || kill -USR1 "$shell")
    wait "$pid" || status=$?
    exec {watching}>&-
    trap - USR1
    if [ -e "/proc/$pid" ] && process_ended "$pid"; then
        fail "$what ended, but its exit status could not be collected within 10 seconds"
    fi
    return "$status"
}
# Whether the process PID has ended: the one test of it for every script
# and test. A child that has ended stays, a zombie, until its parent waits
# for it, and kill -0 still reaches it: its state in /proc tells.
# Read by the shell itself, since waits ask it twenty times a second: the
# state follows the last ") ", which ends the process's name.
process_ended() {
    local stat state
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
    state=${stat##*) }
    state=${state%% *}
    [ -z "$state" ] || [ "$state" = Z ]
}
