#!/usr/bin/env bash
# Two builds of the same sources give the same bytes: after
# scripts/package-windows.sh has filled dist/, the tracked files are copied
# into another folder, built there in a build folder of their own and
# packaged again, minutes later; the program (as built and as packaged),
# the zip and the setup program must be identical, and dist/SHA256SUMS must
# hold. The second build reuses the cached Qt for Windows and builds only
# the program, so it takes a few minutes, not the half hour of the first.
# Usage: reproducible_test.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/exits.sh
source "$here/../../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$here/../../scripts/lib/project.sh"
name=$(windows_package_name)
first_dist=$repo/dist
first_build=${SOUNDSIZE_WINDOWS_BUILD_DIR:-$repo/build-windows}
for file in "$first_dist/$name.zip" "$first_dist/$name-setup.exe" "$first_build/soundsize.exe"; do
    [ -f "$file" ] || fail "$file is missing: run scripts/package-windows.sh first"
done

# Both builds take their time stamps from the last commit; the copy has no
# history of its own to read it from.
SOURCE_DATE_EPOCH=$(git -c safe.directory="$repo" -C "$repo" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
second=$(mktemp -d /tmp/soundsize-second-build.XXXXXX)
at_exit rm -rf -- "$second"
mkdir "$second/source"
(cd "$repo" && git -c safe.directory="$repo" ls-files -z | xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$second/source"
started=$SECONDS
SOUNDSIZE_WINDOWS_BUILD_DIR=$second/build SOUNDSIZE_DIST_DIR=$second/dist \
    "$second/source/scripts/package-windows.sh" >"$second/build.log" 2>&1 \
    || fail "the second build failed: $(tail -n 20 "$second/build.log")"
echo "the second build, in $second, took $((SECONDS - started)) s"

differ=0
compare() {
    if cmp "$1" "$2"; then
        echo "identical: ${1##*/}"
    else
        differ=1
    fi
}
compare "$first_build/soundsize.exe" "$second/build/soundsize.exe"
compare "$first_dist/$name.zip" "$second/dist/$name.zip"
compare "$first_dist/$name-setup.exe" "$second/dist/$name-setup.exe"
unzip -p "$first_dist/$name.zip" "$name/soundsize.exe" >"$second/first-soundsize.exe"
unzip -p "$second/dist/$name.zip" "$name/soundsize.exe" >"$second/second-soundsize.exe"
compare "$second/first-soundsize.exe" "$second/second-soundsize.exe"
[ "$differ" = 0 ] || fail "the two builds differ"
# Neither folder's name is inside the program.
for folder in "$repo" "$first_build" "$second"; do
    if grep -q -a -F "$folder" "$second/second-soundsize.exe" "$first_build/soundsize.exe"; then
        fail "the program holds the path $folder"
    fi
done
(cd "$first_dist" && sha256sum --check --strict SHA256SUMS)
