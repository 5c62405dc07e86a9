# shellcheck shell=bash
# What the tests of scripts/lib's libraries share, sourced by them:
# run_script_cases runs a table of cases against one library, each case a
# function of the test run as a script of its own under set -euo pipefail,
# with `lib` (the caller's path of scripts/lib) as its $lib and the library
# sourced, in a folder of its own under the caller's `work`. A row is
# "case|expected exit status|expected output|check afterwards", the check a
# function of the test run in the case's folder, or nothing. Each case is
# reported ok or FAIL with what it did; the run fails if any case failed.
# shellcheck disable=SC2154 # work and lib are the caller's
run_script_cases() {
    local library=$1 row name want_status want_output check folder got_status output failures=0
    shift
    for row in "$@"; do
        IFS='|' read -r -d '' name want_status want_output check <<<"$row" || true
        check=${check%$'\n'}
        folder=$work/$name
        mkdir "$folder"
        got_status=0
        # shellcheck disable=SC2016 # expanded by the case's own shell
        output=$(cd "$folder" && bash -c 'set -euo pipefail; lib=$1; source "$lib/$2"; '"$(declare -f "$name")"'; '"$name" \
            case "$lib" "$library" 2>&1) || got_status=$?
        if [ "$got_status" != "$want_status" ] || [ "$output" != "$want_output" ]; then
            echo "FAIL: $name: exit status $got_status, said \"$output\"; expected $want_status, \"$want_output\""
            failures=$((failures + 1))
        elif [ -n "$check" ] && ! (cd "$folder" && "$check"); then
            echo "FAIL: $name: $check does not hold; the folder holds: $(ls -A "$folder")"
            failures=$((failures + 1))
        else
            echo "ok: $name"
        fi
    done
    [ "$failures" -eq 0 ]
}
