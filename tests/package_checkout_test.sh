#!/usr/bin/env bash
# The Debian package built as a Debian maintainer builds it, in a git
# checkout (as git-buildpackage and dgit do): a fresh clone, in a temporary
# folder, of the tree as it stands, where `dpkg-buildpackage -us -uc` builds
# it with its build-time tests (among them docs_paths, which there reads
# git's list of the clone's files); then git finds nothing new in the clone,
# every file the build left being one that .gitignore names, and lintian
# finds nothing in the packages it wrote beside the clone.
# DEB_BUILD_OPTIONS passes through, with the machine's cores as parallel=
# unless it names its own. FOLDER, when given, receives the .deb files
# (tests/package_test.sh compares them with a copy's).
# Usage: package_checkout_test.sh [FOLDER]
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/packages.sh"
# shellcheck source=scripts/lib/tree.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/tree.sh"
install_build_dependencies
install_missing_packages --from "$repo/scripts/debian-packages.txt"

work=$(mktemp -d)
at_exit rm -rf -- "$work"
tree_as_repository "$work/repository"
git clone -q "$work/repository" "$work/soundsize"
echo "a fresh clone in $work/soundsize"

[[ ${DEB_BUILD_OPTIONS:-} == *parallel=* ]] || DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$(nproc)"
export DEB_BUILD_OPTIONS
(cd "$work/soundsize" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 \
    || fail "dpkg-buildpackage failed in the clone: $(grep -E 'FAIL' "$work/build.log" | head -n 20) ... $(tail -n 15 "$work/build.log")"
if [[ $DEB_BUILD_OPTIONS != *nocheck* ]]; then
    grep -Eq '100% tests passed' "$work/build.log" || fail "the build ran no tests: $(tail -n 40 "$work/build.log")"
    grep -Eq 'docs_paths .*Passed' "$work/build.log" || fail "docs_paths did not pass in the clone: $(grep docs_paths "$work/build.log")"
fi
echo "dpkg-buildpackage -us -uc built it in the clone, its tests passed: $(grep -E 'tests passed' "$work/build.log" | tail -n 1)"

left=$(git -C "$work/soundsize" status --porcelain --untracked-files=all)
[ -z "$left" ] || fail "the build left files that git does not ignore: $left"
echo "git finds nothing new in the clone"

changes=$(ls "$work"/soundsize_*.changes)
lintian --fail-on error,warning --pedantic --info "$changes" || fail "lintian found errors or warnings"
echo "lintian: no error, no warning"

if [ $# -gt 0 ]; then
    mkdir -p "$1"
    cp "$work"/*.deb "$1/"
fi
