# shellcheck shell=bash
# The web page's build: the core compiled to WebAssembly with Debian 13's
# Emscripten, and the browser tests' drivers from npm.
#
#   web_build [CMAKE-OPTION]...    builds the web page (see below)
[ -z "${soundsize_web_build_loaded:-}" ] || return 0
soundsize_web_build_loaded=1
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian13.sh"

# The web page (web/): the core compiled to WebAssembly by Debian 13's
# Emscripten, in in_debian13, into SOUNDSIZE_WEB_BUILD_DIR (build-web/),
# whose web/site/ is the page, with the CMake options given. The browser
# tests' drivers (puppeteer-core, selenium-webdriver, with axe-core) and the
# benchmark's (playwright-core) go into web/node_modules as
# web/package-lock.json pins them; npm fetches them here rather than in
# the root, with this machine's own network settings (they are plain
# JavaScript, the same wherever they run), and keeps what it
# downloads in the cache folder rather than the user's ~/.npm. Sets
# web_build_dir.
# shellcheck disable=SC2034 # for the scripts that call it
web_build() {
    local source_dir
    source_dir=$(buildable_repo)
    web_build_dir=${SOUNDSIZE_WEB_BUILD_DIR:-$source_dir/build-web}
    if is_debian13; then
        install_missing_packages --from "$repo/scripts/debian-packages-web.txt"
    fi
    command -v npm >/dev/null || install_missing_packages npm
    # One build of a tree at a time: the test command runs its suites side
    # by side, and interrupted_run builds the page and runs its tests while
    # the page's own suite does. npm ci first deletes web/node_modules, from
    # under the other's browsers, so it runs only when what is there is not
    # what web/package-lock.json pins; the build folder is built by one at a
    # time, and the second finds nothing left to do.
    local lock installed pinned
    mkdir -p "$(cache_folder)/locks"
    exec {lock}>"$(cache_folder)/locks/web-build-$(printf '%s' "$repo" | sha256sum | cut -c1-16)"
    flock --timeout 1800 "$lock" || fail "another web build of $repo held its lock for 30 minutes"
    installed=$repo/web/node_modules/.soundsize-pinned
    pinned=$(sha256sum <"$repo/web/package-lock.json")
    if [ "$(cat "$installed" 2>/dev/null)" != "$pinned" ]; then
        npm ci --prefix "$repo/web" --cache "$(cache_folder)/npm" --ignore-scripts --no-audit --no-fund --prefer-offline \
            --loglevel=error
        echo "$pinned" >"$installed"
    fi
    in_debian13 /bin/sh -c 'source=$1 build=$2 && shift 2 \
        && emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel "$@" >/dev/null \
        && cmake --build "$build" --parallel "$(nproc)"' web_build "$source_dir" "$web_build_dir" "$@"
    exec {lock}>&-
}
