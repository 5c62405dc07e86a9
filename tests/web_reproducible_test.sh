#!/usr/bin/env bash
# Two builds of the web page give the same zip: scripts/package-web.sh runs
# twice, first on this tree, then on a copy of its tracked files in a folder
# whose name has blanks, each with a build folder and a folder for
# the packages of its own, the second under another umask. The zips must be
# identical and hold the page as built, with no folder's name in it, and each
# folder's SHA256SUMS must name its zip with its digest. Run by
# scripts/test-web.sh; the two builds take seconds (the Debian 13 root and
# Emscripten's cache are made already).
# Usage: web_reproducible_test.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/exits.sh
source "$here/../scripts/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$here/../scripts/lib/project.sh"
name=soundsize-$(project_version)-web

# Both builds take their time stamps from the last commit; the copy has no
# history of its own to read it from.
SOURCE_DATE_EPOCH=$(git -c safe.directory="$repo" -C "$repo" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
# In /tmp, which the Debian 13 root shares, where the page is built.
work=$(mktemp -d /tmp/soundsize-web-reproducible.XXXXXX)
at_exit rm -rf -- "$work"
first=$work/first
second="$work/the second build"
mkdir -p "$first" "$second/source"
(cd "$repo" && git -c safe.directory="$repo" ls-files -z | xargs -0 tar -cf - --no-recursion) \
    | tar -xf - -C "$second/source"

started=$SECONDS
SOUNDSIZE_WEB_BUILD_DIR=$first/build SOUNDSIZE_DIST_DIR=$first/dist \
    "$repo/scripts/package-web.sh" >"$work/first.log" 2>&1 \
    || fail "the first build failed: $(tail -n 20 "$work/first.log")"
(umask 077 && SOUNDSIZE_WEB_BUILD_DIR=$second/elsewhere/build SOUNDSIZE_DIST_DIR=$second/dist \
    "$second/source/scripts/package-web.sh") >"$work/second.log" 2>&1 \
    || fail "the second build failed: $(tail -n 20 "$work/second.log")"
echo "two builds of the web zip took $((SECONDS - started)) s"

if ! cmp "$first/dist/$name.zip" "$second/dist/$name.zip"; then
    diff <(zipinfo -l "$first/dist/$name.zip") <(zipinfo -l "$second/dist/$name.zip") || true
    fail "the two builds' zips differ"
fi
echo "identical: $name.zip"

unzip -q "$first/dist/$name.zip" -d "$work/unzipped"
diff -r "$first/build/web/site" "$work/unzipped/$name" || fail "the zip does not hold the page as built"
for folder in "$repo" "$work"; do
    if grep -r -q -a -F "$folder" "$work/unzipped"; then
        fail "the zip holds the path $folder"
    fi
done

for dist in "$first/dist" "$second/dist"; do
    digest=$(sha256sum "$dist/$name.zip" | cut -d ' ' -f 1)
    grep -q -x -F "$digest  $name.zip" "$dist/SHA256SUMS" || fail "$dist/SHA256SUMS does not give $name.zip as $digest"
    (cd "$dist" && sha256sum --check --strict --quiet SHA256SUMS) || fail "$dist/SHA256SUMS does not hold"
done
echo "SHA256SUMS gives $name.zip as $digest"
