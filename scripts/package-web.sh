#!/usr/bin/env bash
# Makes dist/soundsize-<version>-web.zip: the web page's files (web_build in
# lib/web-build.sh: the page with the core compiled to WebAssembly), in a
# folder of that name, for any static web server; then dist/SHA256SUMS for
# every file in dist/. Two runs on the same commit give the same bytes:
# every time stamp is the last commit's (SOURCE_DATE_EPOCH, when not given),
# the entries are in one order with one mode, and no build path is kept.
# Arguments go to CMake's configure step (the maker's line and address:
# -DSOUNDSIZE_MAKER_NOTICE=..., -DSOUNDSIZE_MAKER_ADDRESS=...).
# SOUNDSIZE_DIST_DIR writes elsewhere than dist/ (tests/web_reproducible_test.sh
# builds twice, each into a folder of its own).
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/web-build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/web-build.sh"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$repo" log -1 --format=%ct 2>/dev/null) \
        || fail "not a git clone: give the build's time as SOURCE_DATE_EPOCH (seconds since 1970)"
fi
export SOURCE_DATE_EPOCH
web_build "$@"
name=soundsize-$(project_version)-web
dist=${SOUNDSIZE_DIST_DIR:-$repo/dist}

work=$(mktemp -d)
at_exit rm -rf -- "$work"
mkdir -p "$work/$name"
cp "$web_build_dir/web/site/"* "$work/$name/"
find "$work/$name" -type d -exec chmod 755 {} +
find "$work/$name" -type f -exec chmod 644 {} +
find "$work/$name" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

# The entries in byte order, without the extra fields that hold owners and
# exact times; the zip's times are local times, here UTC. Zipped on Debian
# 13, so that one zip program makes it on a Debian 12 and a Debian 13
# machine alike, into the temporary folder (/tmp is shared with its root;
# the folder for the packages may be where the root cannot see it).
in_debian13 /bin/sh -c 'cd "$1" && find "$2" | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$2.zip"' \
    zip_site "$work" "$name"
mkdir -p "$dist"
rm -f "$dist/$name.zip"
mv "$work/$name.zip" "$dist/$name.zip"
write_checksums "$dist"
ls -l "$dist/$name.zip"
