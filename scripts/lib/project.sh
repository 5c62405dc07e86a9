# shellcheck shell=bash
# Facts about the project that several scripts need: where its tree and its
# cache are, its version, the names of its packages and their checksums.
#
#   repo                           the source tree's root
#   buildable_repo [FOLDER]        prints a path to it (or to FOLDER, a checkout) that
#                                  CMake and its tools can take
#   cache_folder                   prints the cache folder (SOUNDSIZE_CACHE_DIR)
#   project_version                prints the version given in project(VERSION)
#   windows_package_name [VERSION] prints the name of the Windows packages in dist/
#   write_checksums FOLDER         writes FOLDER/SHA256SUMS for every other file in it
[ -z "${soundsize_project_loaded:-}" ] || return 0
soundsize_project_loaded=1
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/exits.sh"

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The source tree's root by a path that the build can take. What CMake and
# the tools it runs write holds the tree's paths in double quotes (an
# #include of each source in a unity build, moc's of each header, a compile
# test's own project), where a double quote of the path itself cuts them
# short. A tree whose path holds one is reached through a link in the cache
# folder instead, one for each such path, made again when missing; its
# build folders are reached through it too.
buildable_repo() {
    local folder=${1:-$repo} link
    case $folder in
        *'"'*) ;;
        *)
            echo "$folder"
            return
            ;;
    esac
    link=$(cache_folder)/checkouts/$(printf '%s' "$folder" | sha256sum | cut -c1-16)
    mkdir -p "${link%/*}"
    [ "$(readlink "$link" 2>/dev/null)" = "$folder" ] || ln -sfn "$folder" "$link"
    echo "$link"
}

# Where what outlives a source tree is kept: Qt for Windows, the Debian 13
# root, npm's downloads, the links to checkouts (buildable_repo). Wine's
# prefix is the build's own, in build-windows/.
cache_folder() {
    echo "${SOUNDSIZE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/soundsize}"
}

project_version() {
    local version
    version=$(sed -n '/^project(/,/)/ s/^ *VERSION \([0-9][0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
    [ -n "$version" ] || fail "no VERSION in project() of $repo/CMakeLists.txt"
    echo "$version"
}

# The name that package-windows.sh gives its files in dist/ (with .zip and
# -setup.exe) and the zip's top folder, for a version (the project's when
# none is given).
windows_package_name() {
    echo "soundsize-${1:-$(project_version)}-win64"
}

# SHA256SUMS for what a folder of packages (dist/) holds, whichever script
# made each: the file is written anew from all of them, in byte order.
write_checksums() {
    local folder=$1 sums
    sums=$(mktemp)
    (cd "$folder" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort \
        | xargs -r -d '\n' sha256sum) >"$sums"
    mv "$sums" "$folder/SHA256SUMS"
    chmod 644 "$folder/SHA256SUMS"
}
