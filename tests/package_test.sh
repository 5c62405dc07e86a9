#!/usr/bin/env bash
# The Debian package as a user meets it (run as root, by CI): built from
# debian/ by scripts/package.sh (with the build-time tests), checked by
# lintian, installed with apt, started under Xvfb by its menu entry's command
# until its window shows, tested by its autopkgtest, then removed without a
# trace. Last, built again in a fresh git clone (package_checkout_test.sh),
# it must come out byte for byte the same. SOUNDSIZE_DIST_DIR, as for
# scripts/package.sh, names the folder for the packages.
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/project.sh"
work=$(mktemp -d)
at_exit rm -rf -- "$work"

dist=${SOUNDSIZE_DIST_DIR:-$repo/dist}
"$repo/scripts/package.sh"
package=$(ls "$dist"/soundsize_*.deb)
changes=$(ls "$dist"/soundsize_*.changes)
echo "built $package"

# The .changes names the source package (.dsc), the binary packages and the
# .buildinfo: lintian checks them all.
lintian --fail-on error,warning --pedantic --info "$changes" || fail "lintian found errors or warnings"
depends=$(dpkg-deb --field "$package" Depends)
# Debian 13 names some libraries with a t64 suffix (64-bit time_t), as
# libqt6core6t64 for libqt6core6.
for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-wayland; do
    grep -Eq "(^|, )$needed(t64)?( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "Depends: $depends"
echo "lintian: no error, no warning"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y "$package" >"$work/apt.log" || fail "apt could not install it: $(tail -n 5 "$work/apt.log")"
dpkg-query -L soundsize >"$work/files"
for place in /usr/bin/soundsize /usr/share/applications/example.ovrik.SoundSize.desktop \
    /usr/share/metainfo/example.ovrik.SoundSize.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/example.ovrik.SoundSize.png /usr/share/man/man1/soundsize.1.gz \
    /usr/share/doc/soundsize/copyright /usr/share/doc/soundsize/changelog.gz; do
    grep -qx "$place" "$work/files" || fail "$place is not installed"
done
echo "installed where the desktop looks"

# The menu entry's command, as the desktop runs it, with nothing of this
# build around.
command=$(sed -n 's/^Exec=//p' /usr/share/applications/example.ovrik.SoundSize.desktop)
"$repo/tests/on_x11.sh" bash -c '
    (cd / && env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" $1 2>"$2") &
    program=$!
    timeout 15 xdotool search --sync --onlyvisible --name "^Ovrik Sound file size calculator\$" >/dev/null
    shown=$?
    kill $program
    exit $shown' showing "$command" "$work/program.log" \
    || fail "the installed program showed no window: $(cat "$work/program.log")"
echo "\"$command\" from the menu entry showed the window"

# The package's own test, as a distribution's CI runs it, on this machine.
autopkgtest "$package" "$repo" -- null >"$work/autopkgtest.log" 2>&1 \
    || fail "autopkgtest: $(tail -n 20 "$work/autopkgtest.log")"
grep -qE '^window-shows-and-closes +PASS' "$work/autopkgtest.log" || fail "autopkgtest did not pass its test"
echo "autopkgtest: window-shows-and-closes PASS"

apt-get remove -y soundsize >"$work/apt.log" || fail "apt could not remove it"
dpkg-query -W -f='${db:Status-Status}' soundsize 2>/dev/null | grep -qx 'not-installed' \
    || [ -z "$(dpkg-query -W soundsize 2>/dev/null)" ] || fail "dpkg still knows the package after removal"
while read -r path; do
    [ -d "$path" ] && continue
    [ -e "$path" ] && fail "$path is left after removal"
done <"$work/files"
echo "removed without a trace"

# Reproducible, and the same built in a git checkout: dpkg-buildpackage in
# a fresh clone, in another folder, at another time, as Debian's maintainers
# build in git, with its tests and lintian (tests/package_checkout_test.sh),
# must give the same bytes. The dates come from debian/changelog, the paths
# are mapped away by dpkg's build flags.
"$repo/tests/package_checkout_test.sh" "$work/again" >"$work/again.log" 2>&1 \
    || fail "the build in a git checkout failed: $(tail -n 20 "$work/again.log")"
cat "$work/again.log"
for deb in "$dist"/*.deb; do
    cmp "$deb" "$work/again/$(basename "$deb")" || fail "$(basename "$deb") differs between two builds"
    echo "$(basename "$deb"): identical when built in a git checkout"
done
