# shellcheck shell=bash
# Sourced by the scripts in scripts/ and the shell tests in tests/: what
# several of them need, one helper for each.
#
#   repo                           the source tree's root
#   fail MESSAGE...                says what went wrong on standard error, exits 1
#   at_exit COMMAND                runs COMMAND when the script exits, the last one given first
#   wait_until SECONDS COMMAND...  runs COMMAND until it succeeds; fails after SECONDS
#   within SECONDS WHAT COMMAND... runs COMMAND, stopped and failing with "WHAT did not
#                                  finish" after SECONDS (see below)
#   run_on_debian13 "$@"           runs the calling script again on Debian 13 unless there
#   find_window SECONDS PATTERN    prints the first visible window with a matching title
#   as_root COMMAND...             runs COMMAND as root, through sudo unless root already
#   install_missing_packages [--from LIST]... [PACKAGE]...
#                                  installs the Debian packages that this machine lacks
#   cache_folder                   prints the cache folder (SOUNDSIZE_CACHE_DIR)
#   project_version                prints the version given in project(VERSION)
#   start_x11 [SCREEN]             starts Xvfb and openbox and exports DISPLAY
#   wine_environment PREFIX        sets Wine up quietly on a prefix of its own
#   fresh_wine_prefix              a new Wine prefix in a temporary folder, $work
#   wine_dll_path QT-PREFIX        exports WINEPATH for cross-built programs
#   windows_build [CMAKE-OPTION]...
#                                  cross-builds for Windows (see below)
#   install_build_dependencies [--no-tests]
#                                  installs what debian/control says building
#                                  (and running) the program needs
#   is_debian13                    whether this machine runs Debian 13
#   in_debian13 COMMAND...         runs COMMAND on Debian 13: here, or in a root
#                                  made once into the cache folder (see below)
#   write_checksums FOLDER         writes FOLDER/SHA256SUMS for every other file in it
#   web_build [CMAKE-OPTION]...    builds the web page with Debian 13's Emscripten (see below)

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# One EXIT trap runs them all, so that helpers and scripts can each add
# their own clean-up. An interrupted script cleans up too.
exit_commands=()
at_exit() {
    exit_commands+=("$1")
    trap run_exit_commands EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}
run_exit_commands() {
    local i
    for ((i = ${#exit_commands[@]} - 1; i >= 0; i--)); do
        eval "${exit_commands[i]}" || true
    done
}

wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# The first visible window whose title matches PATTERN, waited for at most
# SECONDS; prints its id. A search fails with an X error when a window it is
# looking at vanishes under it (Wine makes and drops windows while a program
# starts): such a search is made again, within the limit.
find_window() {
    local deadline=$((SECONDS + $1)) pattern=$2 found
    while :; do
        found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1) || true
        [ -z "$found" ] || break
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    echo "$found"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# The packages named, and those listed one a line in each LIST (# starts a
# comment line).
install_missing_packages() {
    local wanted=() missing=() package
    while [ $# -gt 0 ]; do
        if [ "$1" = --from ]; then
            mapfile -t -O "${#wanted[@]}" wanted < <(grep -v -e '^#' -e '^$' "$2")
            shift 2
        else
            wanted+=("$1")
            shift
        fi
    done
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing Debian packages: ${missing[*]}"
    update_package_lists
    apt_get install -y --no-install-recommends "${missing[@]}"
}

# apt-get as root, with no questions, waiting (ten minutes at most) while
# another apt holds the package database's lock rather than failing at once.
apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}
# The package lists, fetched once a script: the build's packages and the
# test tools are installed one after the other.
package_lists_updated=
update_package_lists() {
    [ -n "$package_lists_updated" ] && return 0
    apt_get update
    package_lists_updated=1
}

# What debian/control says building the program needs (Build-Depends,
# through apt's own reading of it) and what the package needs to run
# (Depends, without the substitutions the build fills in). --no-tests
# leaves out what only the build's tests need (the nocheck profile).
install_build_dependencies() {
    local profile=() depends plan
    [ "${1:-}" != --no-tests ] || profile=(--build-profiles nocheck)
    mapfile -t depends < <(control_field Depends | tr ',' '\n' | sed 's/[[:space:]]//g' | grep -v -e '^\$' -e '^$')
    # A dry run that fails (no package lists yet) or would install something.
    if ! plan=$(as_root apt-get build-dep --simulate --no-install-recommends "${profile[@]}" "$repo" 2>/dev/null) \
        || grep -q '^Inst ' <<<"$plan"; then
        echo "Installing what debian/control says the build needs"
        update_package_lists
        apt_get build-dep -y --no-install-recommends \
            "${profile[@]}" "$repo"
    fi
    install_missing_packages "${depends[@]}"
}
# A field of debian/control, its continuation lines joined; of the first
# paragraph that has it.
control_field() {
    awk -v field="$1" '
        found && /^[^ \t]/ { exit }
        found { printf " %s", $0; next }
        index($0, field ":") == 1 { found = 1; printf "%s", substr($0, length(field) + 2) }
    ' "$repo/debian/control"
}

# Where builds that outlive a source tree are kept: Qt for Windows, Wine's prefix.
cache_folder() {
    echo "${SOUNDSIZE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/soundsize}"
}

project_version() {
    local version
    version=$(sed -n '/^project(/,/)/ s/^ *VERSION \([0-9][0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
    [ -n "$version" ] || fail "no VERSION in project() of $repo/CMakeLists.txt"
    echo "$version"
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

# The name that package-windows.sh gives its files in dist/ (with .zip and
# -setup.exe) and the zip's top folder, for a version (the project's when
# none is given).
windows_package_name() {
    echo "soundsize-${1:-$(project_version)}-win64"
}

# A virtual X display with a window manager, stopped when the script exits.
# It waits for each to start, 30 seconds at most, and fails saying why.
start_x11() {
    local screen=${1:-1024x768x24} folder xvfb_pid openbox_pid
    folder=$(mktemp -d)
    at_exit "rm -rf '$folder'"
    # -noreset: by default an X server resets when its last client leaves,
    # and drops every connection not yet through its handshake. The first
    # check for the window manager below can be that last client while
    # openbox is still connecting, which then fails to open the display.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    at_exit "kill $xvfb_pid 2>/dev/null"
    wait_until 30 either "test -s '$folder/display'" "$xvfb_pid" && [ -s "$folder/display" ] \
        || fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
    DISPLAY=":$(head -n 1 "$folder/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY

    # Openbox's defaults, not the user's settings; an empty file would be
    # reported in a dialog on the screen, so an empty configuration.
    echo '<openbox_config xmlns="http://openbox.org/3.4/rc"/>' >"$folder/rc.xml"
    # Ready once it runs its start-up command: it names itself the window
    # manager (_NET_SUPPORTING_WM_CHECK) well before that, and a window
    # mapped in between is taken in as one that was there already, which
    # openbox never gives the focus.
    openbox --config-file "$folder/rc.xml" --startup "touch $folder/openbox-ready" >"$folder/openbox.log" 2>&1 &
    openbox_pid=$!
    at_exit "kill $openbox_pid 2>/dev/null"
    # Should openbox still fail, say what the X server was doing then.
    wait_until 30 either "test -e '$folder/openbox-ready'" "$openbox_pid" \
        && [ -e "$folder/openbox-ready" ] && window_manager_running \
        || fail "openbox did not start: $(cat "$folder/openbox.log")" \
                "(Xvfb on $DISPLAY $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo ended);" \
                "its socket: $(ls -l "/tmp/.X11-unix/X${DISPLAY#:}" 2>&1); its log: $(cat "$folder/xvfb.log"))"
}
window_manager_running() {
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]]
}
# Whether CONDITION holds or the process PID has ended: no use waiting longer.
either() {
    eval "$1" || ! kill -0 "$2" 2>/dev/null
}

# No prompts to install Mono or Gecko, which nothing here uses; quiet.
# Wine's own fonts (Debian's fonts-wine: Tahoma, the nearest to Windows'
# dialog font) go into the prefix's Fonts folder, as links: Debian's Wine 8
# does not look in /usr/share/wine/fonts by itself, and falls back to a
# serif.
wine_environment() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    local font
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    for font in /usr/share/wine/fonts/*; do
        [ -e "$font" ] || continue
        [ -e "$WINEPREFIX/drive_c/windows/Fonts/${font##*/}" ] || ln -s "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
}

# A new Wine prefix in a new temporary folder (work, which a test may use
# for its own files too), made ready and removed with whatever still runs
# in it when the script exits. The programs run in it pick their own Qt
# platform, whatever the caller's environment names.
# shellcheck disable=SC2034 # work is for the scripts that call it
fresh_wine_prefix() {
    work=$(mktemp -d)
    at_exit "rm -rf '$work'"
    at_exit 'timeout 30 wineserver --kill 2>/dev/null'
    wine_environment "$work/prefix"
    unset QT_QPA_PLATFORM
    within 180 "Wine's set-up of a new prefix (wineboot --init)" --quiet wineboot --init
    within 120 "Wine (wineserver --wait) after setting up a new prefix" wineserver --wait
}

# Where Wine finds the DLLs of a cross-built program: Qt's and the MinGW
# run-time's. The Windows build's tests take it from here too.
wine_dll_path() {
    local runtime
    runtime=$(mingw_runtime_folder)
    export WINEPATH="$1/bin;$runtime;/usr/x86_64-w64-mingw32/lib"
}
mingw_runtime_folder() {
    dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"
}

# The Windows build: installs what the cross build needs, builds (or finds)
# Qt for Windows, sets Wine up to run what is built, and configures and
# builds SOUNDSIZE_WINDOWS_BUILD_DIR (build-windows/) with the options
# given. Sets windows_build_dir, qt_windows, mingw_runtime and version.
# windows_build_target, when set, names the one target to build (and what
# it needs) instead of all.
# shellcheck disable=SC2034 # those are for the scripts that call it
windows_build() {
    install_build_dependencies
    install_missing_packages --from "$repo/scripts/debian-packages.txt" \
        --from "$repo/scripts/debian-packages-windows.txt"
    # Russian regional settings for Wine come from the Linux locale.
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
        echo "ru_RU.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        as_root locale-gen ru_RU.UTF-8
    fi

    windows_build_dir=${SOUNDSIZE_WINDOWS_BUILD_DIR:-$repo/build-windows}
    version=$(project_version)
    qt_windows=$("$repo/scripts/build-qt-windows.sh")
    mingw_runtime=$(mingw_runtime_folder)
    # The prefix belongs to this build, not to the user's cache: a second
    # checkout's tests running meanwhile would share its wineserver, and
    # every "wineserver --wait" here would wait on the other's programs.
    wine_environment "$windows_build_dir/wine-prefix"
    wine_dll_path "$qt_windows"
    cmake -S "$repo" -B "$windows_build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DSOUNDSIZE_QT_WINDOWS="$qt_windows" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$windows_build_dir" --parallel "$(nproc)" ${windows_build_target:+--target "$windows_build_target"}
}

# A limit on a wait: runs COMMAND (a program) and waits for it SECONDS at
# most; past them it stops COMMAND and whatever COMMAND started (timeout
# signals its whole process group, with a KILL ten seconds after the TERM)
# and fails, saying that WHAT did not finish in time. Otherwise its status
# is COMMAND's. Wine can hang (a program that never ends, a wineserver that
# never goes), and these waits run outside CTest's limits. `within SECONDS
# WHAT wait PID` waits the same way for a process that this shell (not a
# subshell) started with &: its end is watched for, and only then is it
# waited for, which collects its status at once. With --quiet before
# COMMAND, what COMMAND writes goes nowhere, but a failure to finish is
# still told. The limits are for a loaded machine: they stop a hang, and
# are far above what a wait takes.
within() {
    local limit=$1 what=$2 quiet='' status=0
    shift 2
    if [ "$1" = --quiet ]; then
        quiet=1
        shift
    fi
    if [ "$1" = wait ] && [ $# -eq 2 ]; then
        if ! wait_until "$limit" process_ended "$2"; then
            kill "$2" 2>/dev/null || true
            fail "$what did not finish within $limit seconds"
        fi
        wait "$2" || status=$?
        return "$status"
    fi
    if [ -n "$quiet" ]; then
        timeout --kill-after=10 "$limit" "$@" </dev/null >/dev/null 2>&1 || status=$?
    else
        timeout --kill-after=10 "$limit" "$@" || status=$?
    fi
    # 124: stopped by the TERM; 137: by the KILL that followed it.
    case $status in
        124 | 137) fail "$what did not finish within $limit seconds" ;;
    esac
    return "$status"
}
# Whether the process PID has ended. A child that has ended stays, a
# zombie, until its parent waits for it, and kill -0 still reaches it: its
# state in /proc tells.
process_ended() {
    local state
    state=$(sed -n 's/^.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}

# The Windows build is Debian 13's: its MinGW-w64 (GCC 14), its Qt tools
# and Qt 6.8 source, its Wine 10 and NSIS. A script of that build started on
# another release runs itself again there, in the Debian 13 root
# (in_debian13), and ends with its status: `run_on_debian13 "$@"` first.
run_on_debian13() {
    if ! is_debian13; then
        in_debian13 "$0" "$@"
        exit
    fi
}

# Debian 13 beside Debian 12: the test command runs its suites on both
# releases. On a Debian 13 machine in_debian13 runs its command here; on any
# other it runs it as root in a Debian 13 root, made with mmdebstrap into the
# cache folder the first time and made again when what it must hold changes:
# debian/control's Build-Depends and every scripts/debian-packages*.txt.
# Inside, the source tree, the cache folder and /tmp are where they are
# here: /tmp is shared because X servers take their display numbers by lock
# files there, while their abstract sockets are shared anyway, so that the
# two releases' X servers never meet on one number. The working directory
# comes along, and so do the SOUNDSIZE_ variables, the locale's, and
# SOURCE_DATE_EPOCH and DEB_BUILD_OPTIONS, which the packages' builds read.
is_debian13() {
    [ "$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")" = debian:13 ]
}
in_debian13() {
    if is_debian13; then
        "$@"
        return
    fi
    local root cache variables=() name
    root=$(debian13_root)
    cache=$(cache_folder)
    for name in $(compgen -e); do
        case $name in SOUNDSIZE_* | LANG | LC_* | TERM | SOURCE_DATE_EPOCH | DEB_BUILD_OPTIONS) variables+=("$name=${!name}") ;; esac
    done
    as_root unshare --mount --propagation private -- /bin/bash -euc '
        root=$1 repo=$2 cache=$3
        shift 3
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --rbind /sys "$root/sys"
        mount --bind /tmp "$root/tmp"
        for folder in "$repo" "$cache"; do
            mkdir -p "$root$folder"
            mount --bind "$folder" "$root$folder"
        done
        cp -L /etc/resolv.conf "$root/etc/resolv.conf"
        exec chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root \
            "$@"
    ' in_debian13 "$root" "$repo" "$cache" \
        "${variables[@]}" SOUNDSIZE_CACHE_DIR="$cache" /bin/sh -c 'cd "$0" && exec "$@"' "$PWD" "$@"
}
# The root's folder, made when missing. Its name holds a digest of what it
# must hold and of how it is made, so that a changed list makes a new one.
debian13_root() {
    local mirror=${SOUNDSIZE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
    local security=${SOUNDSIZE_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
    local packages digest root
    packages=$(cat "$repo"/scripts/debian-packages*.txt | grep -v -e '^#' -e '^$' | sort -u | paste -sd, -)
    digest=$( { cat "$repo/debian/control"; echo "$packages $mirror $security"; declare -f debian13_root; } \
        | sha256sum | cut -c1-16)
    root=$(cache_folder)/debian13-$digest
    if [ ! -d "$root" ]; then
        # Its messages to stderr: what this prints is the root's folder.
        install_missing_packages mmdebstrap >&2
        echo "Making a Debian 13 root in $root (once)" >&2
        mkdir -p "$(cache_folder)"
        as_root rm -rf "$root.new"
        as_root mmdebstrap --mode=root --variant=apt --include="$packages" \
            --customize-hook='mkdir -p "$1/tmp/soundsize/debian"' \
            --customize-hook="copy-in '$repo/debian/control' /tmp/soundsize/debian" \
            --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends /tmp/soundsize' \
            --customize-hook='rm -rf "$1/tmp/soundsize"' \
            trixie "$root.new" \
            "deb $mirror trixie main" "deb $mirror trixie-updates main" \
            "deb $security trixie-security main" \
            "deb-src $mirror trixie main" "deb-src $mirror trixie-updates main" \
            "deb-src $security trixie-security main" >&2 \
            || fail "could not make the Debian 13 root in $root.new"
        as_root mv "$root.new" "$root"
    fi
    echo "$root"
}

# The web page (web/): the core compiled to WebAssembly by Debian 13's
# Emscripten, in in_debian13, into SOUNDSIZE_WEB_BUILD_DIR (build-web/),
# whose web/site/ is the page, with the CMake options given. The browser tests' drivers (puppeteer-core,
# selenium-webdriver) go into web/node_modules as web/package-lock.json pins them; npm fetches
# it here rather than in the root, with this machine's own network settings
# (it is plain JavaScript, the same wherever it runs). Sets web_build_dir.
# shellcheck disable=SC2034 # for the scripts that call it
web_build() {
    web_build_dir=${SOUNDSIZE_WEB_BUILD_DIR:-$repo/build-web}
    if is_debian13; then
        install_missing_packages --from "$repo/scripts/debian-packages-web.txt"
    fi
    command -v npm >/dev/null || install_missing_packages npm
    npm ci --prefix "$repo/web" --ignore-scripts --no-audit --no-fund --prefer-offline --loglevel=error
    in_debian13 /bin/sh -c 'source=$1 build=$2 && shift 2 \
        && emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel "$@" >/dev/null \
        && cmake --build "$build" --parallel "$(nproc)"' web_build "$repo" "$web_build_dir" "$@"
}
