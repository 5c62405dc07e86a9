#!/usr/bin/env bash
# The steps that the test command and the Windows suite run side by side
# (scripts/lib/steps.sh), each case a script of its own under set -euo
# pipefail: a step that fails is reported as failed, by name, and fails
# the wait for them all, whatever the others do; each step's output comes
# whole, never mixed with another's; a step reads nothing; a script that
# ends first stops its steps with all they started; on few cores they run
# one at a time; a step past its limit is stopped and fails, saying so;
# and a timed step that fails ends the script.
set -euo pipefail
lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/script_cases.sh
source "$(dirname "${BASH_SOURCE[0]}")/script_cases.sh"

one_fails_among_others() {
    beside "first" bash -c 'echo one; exit 0'
    beside "second" bash -c 'echo two; exit 3'
    beside "third" true
    local status=0
    await_steps >/dev/null 2>errors || status=$?
    print_times >times.txt
    echo "status $status: $(cat errors)"
    sed 's/^ *[0-9]* s  //' times.txt | sort
}
# shellcheck disable=SC2034 # read by beside
outputs_stay_whole() {
    side_by_side=1
    beside "slow" bash -c 'echo a1; sleep 0.3; echo a2'
    beside "quick" bash -c 'sleep 0.1; echo b1; sleep 0.4; echo b2'
    await_steps >out
    sed 's/ in [0-9]* s;/;/' out
}
reads_nothing() {
    beside "reader" cat
    await_steps >/dev/null
    echo "done"
}
# shellcheck disable=SC2034 # read by beside
stops_its_steps_at_the_end() {
    side_by_side=1
    beside "sleeper" bash -c 'sleep 60 & echo $! >sleeper; wait'
    while [ ! -s sleeper ]; do sleep 0.05; done
    fail "ended first"
}
sleeper_stopped() {
    # shellcheck source=scripts/lib/exits.sh
    (source "$lib/exits.sh" && wait_until 10 process_ended "$(cat sleeper)")
}
# On few cores (side_by_side=0) each step ends before the next starts.
# shellcheck disable=SC2034 # read by beside
one_at_a_time() {
    side_by_side=0
    beside "slow" bash -c 'sleep 0.3; echo slow >>order'
    beside "quick" bash -c 'echo quick >>order'
    await_steps >/dev/null
    cat order
}
# A step past its limit is stopped, with what it started, and fails,
# saying so in its output.
# shellcheck disable=SC2034 # read by beside
stopped_past_its_limit() {
    side_by_side=1 step_limit=1
    beside "hung" bash -c 'sleep 60 & echo $! >sleeper; wait'
    wait_until 10 test -s sleeper
    local status=0
    await_steps >out 2>/dev/null || status=$?
    echo "status $status"
    grep -c 'hung did not finish within 1 seconds, and was stopped' out
}
timed_failure_ends_the_script() {
    timed "broken" false
    echo "went on"
}

# case | expected exit status | expected output | check afterwards
cases=(
    "one_fails_among_others|0|=== first: started
=== second: started
=== third: started
status 1: case: failed: second
=== the times of the steps (wall clock; steps side by side overlap)
failed    second
passed    first
passed    third|"
    "outputs_stay_whole|0|=== slow: started
=== quick: started
=== slow: passed; its output:
a1
a2
=== quick: passed; its output:
b1
b2|"
    "reads_nothing|0|=== reader: started
done|"
    "stops_its_steps_at_the_end|1|=== sleeper: started
case: ended first|sleeper_stopped"
    "one_at_a_time|0|=== slow: started
=== quick: started
slow
quick|"
    "stopped_past_its_limit|0|=== hung: started
status 1
1|sleeper_stopped"
    "timed_failure_ends_the_script|1||"
)
run_script_cases steps.sh "${cases[@]}"
