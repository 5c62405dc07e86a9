# shellcheck shell=bash
# Debian 13, beside the Debian 12 that a machine may run: the Windows
# build, the web page's and the second run of the Linux suite are Debian
# 13's, run here on a Debian 13 machine and in a Debian 13 root kept in the
# cache folder elsewhere.
#
#   run_on_debian13 "$@"           runs the calling script again on Debian 13 unless there
#   is_debian13                    whether this machine runs Debian 13
#   in_debian13 COMMAND...         runs COMMAND on Debian 13: here, or in a root
#                                  made once into the cache folder (see below)
#   debian13_root                  prints the root's folder, made when missing
[ -z "${soundsize_debian13_loaded:-}" ] || return 0
soundsize_debian13_loaded=1
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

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
# Inside, the source tree (and the repository that a git worktree belongs
# to, which lies outside it), the cache folder and /tmp are where they are
# here: /tmp is shared because X servers take their display numbers by lock
# files there, while their abstract sockets are shared anyway, so that the
# two releases' X servers never meet on one number. The working directory
# comes along, and so do the SOUNDSIZE_ variables, the locale's, and
# SOURCE_DATE_EPOCH and DEB_BUILD_OPTIONS, which the packages' builds read.
# The command runs in a PID namespace of its own, with its own /proc, which
# ends, and every process in it, when the command ends or its run is ended
# (first_process.pl): its exit status, its end by a signal, the signals it
# is sent, its input and its output stay the caller's. The X servers there
# take their numbers by -displayfd, which tries each socket and writes no
# lock file (whose owner, in another namespace, would look gone).
is_debian13() {
    [ "$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")" = debian:13 ]
}
in_debian13() {
    if is_debian13; then
        "$@"
        return
    fi
    local root cache variables=() name folders git_folder
    root=$(debian13_root)
    cache=$(cache_folder)
    folders=("$repo" "$cache")
    git_folder=$(git -c safe.directory="$repo" -C "$repo" rev-parse --path-format=absolute --git-common-dir 2>/dev/null) \
        || git_folder=
    case $git_folder in
        "" | "$repo" | "$repo"/*) ;;
        *) folders+=("$git_folder") ;;
    esac
    for name in $(compgen -e); do
        case $name in SOUNDSIZE_* | LANG | LC_* | TERM | SOURCE_DATE_EPOCH | DEB_BUILD_OPTIONS) variables+=("$name=${!name}") ;; esac
    done
    as_root setpriv --pdeathsig TERM -- unshare --mount --propagation private -- /bin/bash -euc '
        root=$1 first=$2 count=$3
        shift 3
        mount --rbind /dev "$root/dev"
        mount --rbind /sys "$root/sys"
        mount --bind /tmp "$root/tmp"
        for folder in "${@:1:count}"; do
            mkdir -p "$root$folder"
            mount --bind "$folder" "$root$folder"
        done
        shift "$count"
        cp -L /etc/resolv.conf "$root/etc/resolv.conf"
        exec unshare --pid -- /usr/bin/perl "$first" outside setpriv --pdeathsig KILL -- chroot "$root" /usr/bin/perl "$first" first \
            /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root "$@"
    ' in_debian13 "$root" "$repo/scripts/lib/first_process.pl" "${#folders[@]}" "${folders[@]}" \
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
        mkdir -p "$(cache_folder)"
        # One maker at a time: a second script that finds no root waits for
        # the first to finish it, rather than clearing the half-made root
        # from under it. Making one takes minutes.
        local lock
        exec {lock}>"$root.lock"
        flock --timeout 1800 "$lock" || fail "another script held $root.lock for 30 minutes"
    fi
    if [ ! -d "$root" ]; then
        # Its messages to stderr: what this prints is the root's folder.
        install_missing_packages mmdebstrap >&2
        echo "Making a Debian 13 root in $root (once)" >&2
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
