#!/usr/bin/env bash
# The clean-ups that scripts register with at_exit (scripts/lib/exits.sh),
# each run as a script of its own under set -euo pipefail: they run word for
# word as given, whatever a path holds, the last one first, when the script
# ends, fails or is stopped, and leave its exit status as it was.
set -euo pipefail
lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/script_cases.sh
source "$(dirname "${BASH_SOURCE[0]}")/script_cases.sh"
# A folder's name that a clean-up read again as shell text would split at
# its blanks, end at its quotes, or run the commands of.
# shellcheck disable=SC2016 # none of it is to expand
export odd='My "audio" $(touch injected) `touch injected` '\''tools'\'' *'

removes_an_odd_path() {
    mkdir -- "$odd" My
    at_exit rm -rf -- "$odd"
}
odd_path_gone() {
    [ ! -e "$odd" ] && [ -d My ] && [ ! -e injected ]
}
last_first_past_failures() {
    at_exit echo first
    at_exit false
    at_exit echo "  two   spaces  "
    at_exit false
}
keeps_the_status_of_fail() {
    at_exit echo cleaned
    fail "it broke"
}
cleans_up_when_stopped() {
    at_exit echo cleaned
    kill -TERM "$$"
    echo "not stopped"
}
cleans_up_when_interrupted() {
    at_exit echo cleaned
    kill -INT "$$"
    echo "not interrupted"
}
refuses_no_command() {
    at_exit
}
survives_a_second_source() {
    at_exit echo kept
    # shellcheck source=scripts/lib/exits.sh
    source "$lib/exits.sh"
}
quietly_says_nothing() {
    at_exit quietly cat no-such-file
}
# within's wait for a child of the shell: its exit status, and its limit.
within_waits_for_a_child() {
    (exit 3) &
    within 10 "the child" wait $!
}
within_stops_a_child_past_its_limit() {
    sleep 30 >/dev/null 2>&1 &
    echo $! >child
    within 1 "the sleeping child" wait $!
}
# (The stop is a signal, which the child takes a moment to act on.)
child_stopped() {
    # shellcheck source=scripts/lib/exits.sh
    (source "$lib/exits.sh" && wait_until 10 process_ended "$(cat child)")
}

# case | expected exit status | expected output | check afterwards
cases=(
    "removes_an_odd_path|0||odd_path_gone"
    "last_first_past_failures|0|  two   spaces  
first|"
    "keeps_the_status_of_fail|1|case: it broke
cleaned|"
    "cleans_up_when_stopped|143|cleaned|"
    "cleans_up_when_interrupted|130|cleaned|"
    "refuses_no_command|1|case: at_exit: no command given|"
    "survives_a_second_source|0|kept|"
    "quietly_says_nothing|0||"
    "within_waits_for_a_child|3||"
    "within_stops_a_child_past_its_limit|1|case: the sleeping child did not finish within 1 seconds|child_stopped"
)
run_script_cases exits.sh "${cases[@]}"
