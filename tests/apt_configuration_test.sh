#!/usr/bin/env bash
# What apt_configuration (scripts/lib/packages.sh) prints changes with every
# write into an apt configuration folder but those of a package install: a
# file that a package holds, as the package has it. The folder is a small
# one made here, and the packages are those of a dpkg database made here
# too (DPKG_ADMINDIR), with one package that holds one file of it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/packages.sh
source "$here/../scripts/lib/packages.sh"
work=$(mktemp -d)
at_exit rm -rf -- "$work"
folder=$work/apt
packaged=$folder/trusted.gpg.d/fixture-keyring.asc
quoted="$folder/sources.list.d/my \"own\" list.sources"

# A fresh folder, and a database in which fixture-keyring installed $packaged
# with the text "the package's key".
fresh_fixture() {
    rm -rf "$folder" "$work/dpkg"
    mkdir -p "$folder/sources.list.d" "$folder/trusted.gpg.d" "$work/dpkg/info" "$work/dpkg/updates"
    echo "deb http://deb.example/debian stable main" >"$folder/sources.list"
    echo "Types: deb" >"$quoted"
    ln -s ../sources.list "$folder/trusted.gpg.d/link.asc"
    echo "the package's key" >"$packaged"
    printf '%s\n' "Package: fixture-keyring" "Status: install ok installed" "Architecture: all" "Version: 1" \
        "Maintainer: nobody <nobody@localhost>" "Description: a fixture" "" >"$work/dpkg/status"
    : >"$work/dpkg/available"
    printf '%s\n' "$folder" "$folder/trusted.gpg.d" "$packaged" >"$work/dpkg/info/fixture-keyring.list"
    echo "$(md5sum <"$packaged" | cut -d' ' -f1)  ${packaged#/}" >"$work/dpkg/info/fixture-keyring.md5sums"
}
export DPKG_ADMINDIR=$work/dpkg

nothing() { :; }
# Its state taken without the file, which the package then installs.
package_file_added() { rm "$packaged" && fresh_state=$(apt_configuration "$folder") && echo "the package's key" >"$packaged"; }
package_file_edited() { echo "another key" >"$packaged"; }
source_list_added() { echo "deb-src http://deb.example/debian stable main" >"$folder/sources.list.d/extra.list"; }
quoted_file_edited() { echo "Types: deb-src" >>"$quoted"; }
file_removed() { rm "$folder/sources.list"; }
link_turned() { ln -sfn ../sources.list.d "$folder/trusted.gpg.d/link.asc"; }

# change | whether what is printed differs afterwards
cases=(
    "nothing no"
    "package_file_added no"
    "package_file_edited yes"
    "source_list_added yes"
    "quoted_file_edited yes"
    "file_removed yes"
    "link_turned yes"
)
failures=0
for row in "${cases[@]}"; do
    read -r change differs <<<"$row"
    fresh_fixture
    fresh_state=$(apt_configuration "$folder")
    "$change"
    after=$(apt_configuration "$folder")
    if [ "$after" != "$fresh_state" ]; then got=yes; else got=no; fi
    if [ "$got" != "$differs" ]; then
        echo "FAIL: $change: differs: $got, expected $differs; before: $fresh_state; after: $after"
        failures=$((failures + 1))
    else
        echo "ok: $change"
    fi
done
# A file as its package has it is left out; the others are each a line.
fresh_fixture
state=$(apt_configuration "$folder")
if grep -qF "$packaged" <<<"$state" || [ "$(wc -l <<<"$state")" != 3 ] || ! grep -qxF "link:../sources.list $folder/trusted.gpg.d/link.asc" <<<"$state"; then
    echo "FAIL: expected a line for each of the three files no package holds, and the link's target; got: $state"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
