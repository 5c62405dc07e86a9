# shellcheck shell=bash
# Debian packages: what the build and the tests need, installed when this
# machine lacks them, with apt-get as root.
#
#   as_root COMMAND...             runs COMMAND as root, through sudo unless root already
#   install_missing_packages [--from LIST]... [PACKAGE]...
#                                  installs the Debian packages that this machine lacks
#   install_build_dependencies [--no-tests]
#                                  installs what debian/control says building
#                                  (and running) the program needs
#   apt_get ARGUMENT...            apt-get as root, with no questions
#   update_package_lists           apt-get update, once a script
#   control_field FIELD            prints a field of debian/control
#   apt_configuration [FOLDER]     prints a digest of each file in /etc/apt that no
#                                  package put there as it is
[ -z "${soundsize_packages_loaded:-}" ] || return 0
soundsize_packages_loaded=1
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/project.sh"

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

# The machine's apt configuration (/etc/apt, or FOLDER), one line a file:
# its SHA-256 (for a link, where it points) and its path. A file that an
# installed package put there, and that is still as the package has it, is
# left out: installing packages (a keyring, a tool's apt.conf.d file)
# changes nothing in what this prints, and every other write does.
apt_configuration() {
    local folder=${1:-/etc/apt} files=() owners=() packages=() file line
    local -A as_packaged=()
    mapfile -d '' files < <(find "$folder" \( -type f -o -type l \) -print0 | LC_ALL=C sort -z)
    [ ${#files[@]} -gt 0 ] || return 0
    # "package[, package]: path" for each file that a package holds.
    while IFS= read -r line; do
        [[ $line != "diversion by "* && $line == *": /"* ]] || continue
        as_packaged[${line#*: }]=1
        IFS=', ' read -ra owners <<<"${line%%: *}"
        packages+=("${owners[@]}")
    done < <(dpkg-query -S "${files[@]}" 2>/dev/null)
    # dpkg --verify names each file that differs from its package's: the
    # path from the 13th character on.
    if [ ${#packages[@]} -gt 0 ]; then
        while IFS= read -r line; do
            as_packaged[${line:12}]=
        done < <(dpkg --verify "${packages[@]}" 2>/dev/null)
    fi
    for file in "${files[@]}"; do
        [ -z "${as_packaged[$file]:-}" ] || continue
        if [ -L "$file" ]; then
            echo "link:$(readlink "$file") $file"
        else
            echo "$(sha256sum <"$file" | cut -d' ' -f1) $file"
        fi
    done
}
