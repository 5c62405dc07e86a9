# shellcheck shell=bash
# The steps of a long run (the test command's suites, the Windows suite's
# parts), timed, some side by side, with a table of their times at the end,
# so that the run says where its time went.
#
#   timed NAME COMMAND...          runs COMMAND here, its time kept under NAME; a failure ends the script
#   beside NAME COMMAND...         starts COMMAND in the background, its output in a log of its own
#                                  (on fewer than four cores, side_by_side=0, to its end at once)
#   await_steps                    waits for every step started beside, prints each one's
#                                  output whole once it has ended; returns 1, naming those that failed
#   print_times [TITLE]            prints each step's time and result
#
# A step has step_limit seconds (SOUNDSIZE_STEP_LIMIT, an hour by default:
# the Windows suite from nothing, Qt's cross build in it, took 24 minutes
# on two cores); past them it is stopped, with all it started, and fails
# saying so in its output, so that a hung Wine or child never holds a run
# until its caller's limit.
[ -z "${soundsize_steps_loaded:-}" ] || return 0
soundsize_steps_loaded=1
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/exits.sh"

# What print_times shows: each step's name, seconds and result.
step_names=()
step_seconds=()
step_results=()
# The steps running beside: their process ids, names, logs, starts and,
# once collected, their exit statuses.
beside_pids=()
beside_names=()
beside_logs=()
beside_starts=()
beside_statuses=()
beside_folder=
# Whether the steps started beside run side by side (see beside): on four
# cores or more.
side_by_side=$(($(nproc) >= 4))
step_limit=${SOUNDSIZE_STEP_LIMIT:-3600}

# A step that fails ends the script (set -e holds inside it, as a failure
# in an || would not let it), and so is never recorded.
timed() {
    local name=$1 started=$SECONDS
    shift
    "$@"
    step_names+=("$name")
    step_seconds+=($((SECONDS - started)))
    step_results+=(passed)
}

# A step started beside the others runs in a process group of its own
# (job control, turned on in a subshell that waits for it, whose notices
# of the step's end go nowhere), so that all it started can be stopped
# with it when the run is ended first: by a signal, or by a failure of its
# own. Its output goes to a log, printed whole once it has ended, so that
# the steps' lines never mix, and it notes when it ended. It reads
# nothing. COMMAND runs in a subshell of this script: one that registers
# clean-ups (at_exit), which take that subshell's exit, belongs in a
# script of its own.
# On fewer than four cores the steps still run so, but each to its end
# before the next starts: there the builds' and browsers' work leaves
# nothing idle to run beside, and the tests' waits, which have limits,
# would only share two cores with the Qt for Windows build.
beside() {
    local name=$1
    shift
    if [ -z "$beside_folder" ]; then
        beside_folder=$(mktemp -d)
        at_exit rm -rf -- "$beside_folder"
        at_exit stop_steps
    fi
    local log=$beside_folder/${#beside_pids[@]}.log
    echo "=== $name: started"
    (
        set -m
        (
            trap 'echo "$SECONDS" >"$log.ended"' EXIT
            "$@"
        ) </dev/null >"$log" 2>&1 &
        step=$!
        echo "$step" >"$log.group"
        if ! wait_until_interval=1 wait_until "$step_limit" process_ended "$step"; then
            echo "${0##*/}: $name did not finish within $step_limit seconds, and was stopped" >>"$log"
            kill -TERM -- "-$step" 2>/dev/null || true
            wait_until 10 process_ended "$step" || kill -KILL -- "-$step" 2>/dev/null || true
            exit 124
        fi
        ended_status "$step" "$name"
    ) </dev/null >/dev/null 2>&1 &
    beside_pids+=("$!")
    beside_names+=("$name")
    beside_logs+=("$log")
    beside_starts+=("$SECONDS")
    local status=
    if [ "$side_by_side" = 0 ]; then
        status=0
        await_step "${beside_pids[-1]}" "$name" || status=$?
    fi
    beside_statuses+=("$status")
}
# The steps still running, with whatever they started in their groups;
# each is waited for (ten seconds at most), so that none writes into the
# logs' folder as it goes.
stop_steps() {
    local i group
    for i in "${!beside_pids[@]}"; do
        [ "${beside_pids[i]}" != - ] || continue
        group=$(cat "${beside_logs[i]}.group" 2>/dev/null) || group=
        if [ -n "$group" ]; then
            quietly kill -TERM -- "-$group" || true
        fi
        quietly kill -TERM "${beside_pids[i]}" || true
    done
    for i in "${!beside_pids[@]}"; do
        [ "${beside_pids[i]}" = - ] || wait_until 10 process_ended "${beside_pids[i]}" || true
    done
}

# The status of the subshell that holds a step: it ends within the step's
# limit and the ten seconds its stop may take, so a wait past those fails
# the script, saying which.
await_step() {
    wait_until_interval=1 within $((step_limit + 30)) "the step \"$2\"" wait "$1"
}

# In the order they were started: the shell's wait for one child by its
# id, unlike its wait for the next of several, holds the status of one
# that ended long before.
await_steps() {
    local i status ended failed=()
    for i in "${!beside_pids[@]}"; do
        status=${beside_statuses[i]}
        if [ -z "$status" ]; then
            status=0
            await_step "${beside_pids[i]}" "${beside_names[i]}" || status=$?
        fi
        beside_pids[i]=-
        ended=$SECONDS
        [ ! -s "${beside_logs[i]}.ended" ] || ended=$(cat "${beside_logs[i]}.ended")
        step_names+=("${beside_names[i]}")
        step_seconds+=($((ended - beside_starts[i])))
        if [ "$status" -eq 0 ]; then
            step_results+=(passed)
        else
            step_results+=("failed ($status)")
            failed+=("${beside_names[i]}")
        fi
        echo "=== ${beside_names[i]}: ${step_results[-1]} in ${step_seconds[-1]} s; its output:"
        cat "${beside_logs[i]}"
    done
    beside_pids=()
    beside_statuses=()
    if [ "${#failed[@]}" -ne 0 ]; then
        local IFS=';'
        echo "${0##*/}: failed: ${failed[*]}" >&2
        return 1
    fi
}

print_times() {
    local i
    echo "=== ${1:-the times of the steps} (wall clock; steps side by side overlap)"
    for i in "${!step_names[@]}"; do
        printf '%6d s  %-8s  %s\n' "${step_seconds[i]}" "${step_results[i]%% *}" "${step_names[i]}"
    done
}
