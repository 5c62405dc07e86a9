#!/usr/bin/env bash
# Builds the Debian source and binary packages from debian/ with
# dpkg-buildpackage, in a copy of the sources outside the tree, and writes
# them into dist/: soundsize_<version>_<architecture>.deb (with its -dbgsym
# package), the source package (.dsc and .tar.xz), .buildinfo and .changes.
# DEB_BUILD_OPTIONS passes through (nocheck skips the build-time tests).
# SOUNDSIZE_DIST_DIR names another folder than dist/ for them (the Debian 13
# build's, beside Debian 12's of the same name).
# SOUNDSIZE_PACKAGE_WORK names the folder to build in (default: a new
# temporary one, removed afterwards).
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
# shellcheck source=scripts/lib/tree.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/tree.sh"
install_build_dependencies
install_missing_packages --from "$repo/scripts/debian-packages.txt"

work=${SOUNDSIZE_PACKAGE_WORK:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    at_exit rm -rf -- "$work"
fi
# debian/changelog names the same version (the test changelog_version).
version=$(project_version)
source_dir="$work/soundsize-$version"
rm -rf "$source_dir"
mkdir -p "$source_dir"

# The source package holds what git tracks (with the working tree's edits),
# never a build folder or anything else lying about.
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    tree_files | (cd "$repo" && tar --null -T - -cf -) | tar -C "$source_dir" -xf -
else
    tar -C "$repo" --exclude-vcs --exclude='./build*' --exclude=./dist -cf - . | tar -C "$source_dir" -xf -
fi

(cd "$source_dir" && dpkg-buildpackage -us -uc)

dist=${SOUNDSIZE_DIST_DIR:-$repo/dist}
mkdir -p "$dist"
rm -f "$dist"/soundsize_* "$dist"/soundsize-dbgsym_*
for file in "$work"/soundsize[_-]*"$version"*; do
    [ -f "$file" ] && cp "$file" "$dist/"
done
ls "$dist"/soundsize_*.deb
