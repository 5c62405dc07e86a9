#!/usr/bin/env bash
# Builds the program for release with Debian's hardening flags and writes
# its Debian package into dist/ (soundsize_<version>-1_<architecture>.deb).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=setup.sh
source "$repo/scripts/setup.sh"
install_missing_packages
# Set after setup.sh, whose own build_dir is the developer's build/.
build_dir=${SOUNDSIZE_PACKAGE_BUILD_DIR:-$repo/build-package}

# The compiler and linker flags every Debian package is built with
# (fortified functions, stack protector, read-only relocations).
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"

rm -rf "$build_dir"
cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DSOUNDSIZE_BUILD_BENCHMARKS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build_dir" --parallel "$(nproc)" --target soundsize compressed_documents

# The binary's libraries give most of Depends (dpkg-shlibdeps, run by
# CPack). Qt loads its platform plugins (xcb, wayland) at run time, so they
# are not among them: the packages that hold the plugins are asked of dpkg,
# leaving out those the libraries bring already.
owners() { dpkg-query --search "$@" | cut -d: -f1 | sort -u; }
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)/platforms
mapfile -t libraries < <(ldd "$build_dir/app/soundsize" | awk '$3 ~ /^\// {print $3}' | xargs realpath)
plugin_packages=$(comm -23 <(owners "$plugins/libqxcb.so" "$plugins/libqwayland-generic.so") \
    <(owners "${libraries[@]}" 2>/dev/null) | paste -sd, | sed 's/,/, /g')
cmake "$build_dir" -DSOUNDSIZE_PLUGIN_PACKAGES="$plugin_packages" >/dev/null
mkdir -p "$repo/dist"
(cd "$build_dir" && cpack -B "$repo/dist" >/dev/null)
rm -rf "$repo/dist/_CPack_Packages"
ls "$repo"/dist/*.deb
