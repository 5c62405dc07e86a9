#!/usr/bin/env bash
# Makes the Windows setup program and the portable zip in dist/:
#   soundsize-<version>-win64-setup.exe (NSIS) and soundsize-<version>-win64.zip
# from a Release cross build (windows_build in lib/windows-build.sh): the program, the
# Qt and MinGW run-time DLLs and Qt plugins it loads, stripped, and Qt's
# licence texts with where its source comes from; then dist/SHA256SUMS for
# every file in dist/.
# Two runs on the same commit give the same bytes: every time stamp is the
# last commit's (SOURCE_DATE_EPOCH, when not given), the zip's entries are in
# one order with one owner and mode, and no build path is kept.
# For the upgrade test (tests/windows/upgrade_test.sh), and nothing else:
# SOUNDSIZE_SETUP_VERSION gives the setup another version number,
# SOUNDSIZE_SETUP_EXTRA_FILE adds a file to the program's folder, and
# SOUNDSIZE_DIST_DIR writes elsewhere than dist/.
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"
# shellcheck source=scripts/lib/debian13.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian13.sh"
# shellcheck source=scripts/lib/windows-build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows-build.sh"
run_on_debian13 "$@"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -c safe.directory="$repo" -C "$repo" log -1 --format=%ct 2>/dev/null) \
        || fail "not a git clone: give the build's time as SOURCE_DATE_EPOCH (seconds since 1970)"
fi
export SOURCE_DATE_EPOCH
# Only the program goes into the packages.
windows_build_target=soundsize
windows_build
version=${SOUNDSIZE_SETUP_VERSION:-$version}
name=$(windows_package_name "$version")
dist=${SOUNDSIZE_DIST_DIR:-$repo/dist}

work=$(mktemp -d)
at_exit rm -rf -- "$work"
stage=$work/$name
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses/Qt"

# What the program loads, and nothing more: Qt's three modules, the Windows
# platform and style plugins, and the MinGW C++ run-time.
cp "$windows_build_dir/soundsize.exe" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do
    cp "$qt_windows/bin/$dll.dll" "$stage/"
done
cp "$qt_windows/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_windows/plugins/styles/qmodernwindowsstyle.dll" "$stage/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
    cp "$mingw_runtime/$dll" "$stage/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
# strip writes SOURCE_DATE_EPOCH into the PE header's time stamp; the
# linker's is left at 0 (CMakeLists.txt).
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -print0 | xargs -0 x86_64-w64-mingw32-strip --strip-unneeded

# Qt is under the LGPL 3 and stays in its own DLLs, which a user may replace.
cp "$qt_windows/licenses/"* "$stage/licenses/Qt/"
cat >"$stage/licenses/README.txt" <<TEXT
Ovrik Sound file size calculator $version for 64-bit Windows.

It uses Qt, in the DLLs Qt6Core.dll, Qt6Gui.dll and
Qt6Widgets.dll and the plugins in platforms\\ and styles\\, under the GNU Lesser
General Public License version 3 (Qt\\LGPL-3.0-only.txt); you may replace them
with your own build of the same Qt version. Their source is Debian's source
package of Qt: $(cat "$qt_windows/licenses/SOURCE").
The MinGW-w64 run-time DLLs (libstdc++, libgcc_s, libwinpthread) are under
the GCC Runtime Library Exception and the MinGW-w64 licences.
TEXT

if [ -n "${SOUNDSIZE_SETUP_EXTRA_FILE:-}" ]; then
    cp "$SOUNDSIZE_SETUP_EXTRA_FILE" "$stage/"
fi

# One time, one owner and one mode for everything, whoever builds where.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

mkdir -p "$dist"
rm -f "$dist/$name-setup.exe" "$dist/$name.zip"
# The entries in byte order, without the extra fields that hold owners and
# exact times; the zip's times are local times, here UTC.
(cd "$work" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$dist/$name.zip")

# The installer installs exactly the staged files, and keeps their list in
# the install folder for the uninstaller and for the next upgrade: the
# files, then the folders, deepest first, each ending in a backslash.
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/folders"
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
{
    echo "SetOutPath \"\$INSTDIR\""
    while read -r file; do
        [[ $file == */* ]] || echo "File \"$stage/$file\""
    done <"$work/files"
    while read -r folder; do
        echo "SetOutPath \"\$INSTDIR\\${folder//\//\\}\""
        { grep "^$folder/[^/]*\$" "$work/files" || true; } | while read -r file; do
            echo "File \"$stage/$file\""
        done
    done <"$work/folders"
} >"$work/files.nsh"
{
    sed 's|/|\\|g' "$work/files"
    LC_ALL=C sort -r "$work/folders" | sed 's|/|\\|g; s|$|\\|'
} | sed 's/$/\r/' >"$work/installed-files.txt"
# The build's copy of the script, which carries the version, the icon and
# the running-copy mutex's name.
cp "$windows_build_dir/resources/windows/installer.nsi" "$work/"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DFILE_LIST="$work/installed-files.txt" \
    -DOUTFILE="$dist/$name-setup.exe" "$work/installer.nsi"

write_checksums "$dist"
ls -l "$dist/$name-setup.exe" "$dist/$name.zip"
