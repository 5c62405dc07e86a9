#!/usr/bin/env bash
# Upgrade, repair and a running copy, as the setup program and the
# uninstaller meet them in silent mode, under Wine on a virtual X display
# (run it through tests/on_x11.sh), in a fresh Wine prefix:
#  - an older version, with one file more, installed where the user chose;
#  - while it runs, the newer setup program and the uninstaller refuse: the
#    setup ends with a non-zero exit code, and neither touches a file;
#  - closed, the newer version installs over it into the same folder,
#    removes the older one's extra file and keeps one uninstall entry;
#  - a damaged folder (a file gone, another cut short) is mended by
#    installing the same version again;
#  - the uninstaller then leaves nothing behind.
# Usage: upgrade_test.sh older-setup.exe setup.exe setup's-zip
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/exits.sh
source "$here/../../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/x11.sh
source "$here/../../scripts/lib/x11.sh"
# shellcheck source=scripts/lib/wine.sh
source "$here/../../scripts/lib/wine.sh"
older_setup=$(realpath "$1")
setup=$(realpath "$2")
zip=$(realpath "$3")
fresh_wine_prefix
program_pid=
# The program, should a check fail while it runs (program_pid is read then).
stop_program() { [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null; }
at_exit stop_program

title="Ovrik Sound file size calculator"
uninstall_keys='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
key="$uninstall_keys\\example.ovrik.SoundSize"
# /D= takes no quotes, so a folder without spaces.
chosen='C:\Tools\SoundSize'
install_dir=$(winepath -u "$chosen" 2>/dev/null)
install_dir=${install_dir%/}

# What a complete install holds: the zip's files, the list of them and the
# uninstaller.
unzip -q "$zip" -d "$work/expected"
expected=$(echo "$work/expected"/*)
expected_files() {
    { (cd "$expected" && find . -type f); echo ./installed-files.txt; echo ./uninstall.exe; } | LC_ALL=C sort
}
installed_files() {
    (cd "$install_dir" && find . -type f) | LC_ALL=C sort
}
# Every file with its digest and the time it was last written: a file
# replaced, cut or removed shows, and so does one written again with the
# same bytes (the older test build's files are this version's).
fingerprint() {
    (cd "$install_dir" && find . -type f -printf '%p %T@\n' | LC_ALL=C sort \
        && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
installed_version() {
    wine reg query "$key" /v DisplayVersion 2>/dev/null | sed -n 's/.*REG_SZ *//p' | tr -d '\r'
}
uninstall_entries() {
    wine reg query "$uninstall_keys" /s 2>/dev/null | grep -c "DisplayName.*REG_SZ.*$title" || true
}

# The uninstaller's copy in the temporary folder (Un.exe), in this prefix.
uninstaller_copy_running() {
    local pid
    for pid in $(pgrep -f '[\/]Un\.exe'); do
        # A copy that has ended meanwhile has no environment left to read.
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}
uninstaller_copy_ended() {
    ! uninstaller_copy_running
}

within 120 "the older version's silent setup" wine "$older_setup" /S "/D=$chosen"
within 120 "Wine (wineserver --wait) after the older version's setup" wineserver --wait
older_version=$(installed_version)
extra=$(comm -13 <(expected_files) <(installed_files))
[ "$(wc -l <<<"$extra")" = 1 ] && [ -n "$extra" ] || fail "the older version should add one file, not: $extra"
echo "version $older_version installed into $chosen, with the extra file $extra"

# A running copy.
wine "$install_dir/soundsize.exe" &
program_pid=$!
find_window 60 "^$title\$" >/dev/null || fail "the program's window did not show"
fingerprint >"$work/before"
status=0
within 120 "the silent setup over a running copy" wine "$setup" /S || status=$?
[ "$status" != 0 ] || fail "the setup program ran over a running copy and said it succeeded"
fingerprint | diff "$work/before" - || fail "the setup program changed files of a running copy"
[ "$(installed_version)" = "$older_version" ] || fail "the setup program registered a new version over a running copy"
echo "the setup program refused the running copy: exit code $status, no file touched"
# The uninstaller hands over to a copy of itself in the temporary folder and
# returns at once (NSIS's way, so that it can remove itself); run in place
# (_?=) it waits and returns the copy's exit code.
status=0
within 120 "the silent uninstaller in place (_?=) over a running copy" \
    wine "$install_dir/uninstall.exe" /S "_?=$chosen" || status=$?
[ "$status" != 0 ] || fail "the uninstaller ran over a running copy and said it succeeded"
within 60 "the silent uninstaller over a running copy" wine "$install_dir/uninstall.exe" /S
wait_until 60 uninstaller_copy_ended || fail "the uninstaller's copy did not end"
fingerprint | diff "$work/before" - || fail "the uninstaller changed files of a running copy"
wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller removed the uninstall entry of a running copy"
echo "the uninstaller refused the running copy: exit code $status, no file touched"
kill "$program_pid"
within 60 "the calculator, stopped" --quiet wait "$program_pid" || true
program_pid=
within 60 "Wine (wineserver --wait) after the calculator was stopped" wineserver --wait

# The upgrade: into the folder chosen before, the extra file gone.
within 120 "the silent setup of the upgrade" wine "$setup" /S
within 120 "Wine (wineserver --wait) after the upgrade" wineserver --wait
diff <(expected_files) <(installed_files) || fail "after the upgrade, $chosen does not hold exactly the new version's files"
version=$(installed_version)
[ "$version" != "$older_version" ] || fail "the uninstall entry still says $older_version"
[ "$(uninstall_entries)" = 1 ] || fail "$(uninstall_entries) uninstall entries, not one"
echo "upgraded from $older_version to $version in $chosen: the extra file gone, one uninstall entry"

# A repair: the same version over a damaged folder.
rm "$install_dir/platforms/qwindows.dll"
truncate --size=1000 "$install_dir/Qt6Core.dll"
within 120 "the silent setup of the repair" wine "$setup" /S
within 120 "Wine (wineserver --wait) after the repair" wineserver --wait
diff <(expected_files) <(installed_files) || fail "the repair left the folder incomplete"
(cd "$expected" && find . -type f -print0 | xargs -0 -I{} cmp {} "$install_dir/{}") || fail "the repair left a damaged file"
echo "installing $version again repaired a missing and a damaged file"

within 120 "the silent uninstaller" wine "$install_dir/uninstall.exe" /S
within 120 "Wine (wineserver --wait) after the silent uninstaller" wineserver --wait
[ -e "$install_dir" ] && fail "left behind: $(find "$install_dir")"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left"
echo "uninstalled without a trace"
