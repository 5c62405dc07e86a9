#!/usr/bin/env bash
# Makes the Windows setup program and the portable zip in dist/:
#   soundsize-<version>-win64-setup.exe (NSIS) and soundsize-<version>-win64.zip
# from a Release cross build (windows_build in lib/common.sh): the program, the
# Qt and MinGW run-time DLLs and Qt plugins it loads, stripped, and Qt's
# licence texts with where its source comes from.
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
windows_build
name=$windows_package_name

work=$(mktemp -d)
at_exit "rm -rf '$work'"
stage=$work/$name
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses/Qt"

# What the program loads, and nothing more: Qt's three modules, the Windows
# platform and style plugins, and the MinGW C++ run-time.
cp "$windows_build_dir/soundsize.exe" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do
    cp "$qt_windows/bin/$dll.dll" "$stage/"
done
cp "$qt_windows/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_windows/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
    cp "$mingw_runtime/$dll" "$stage/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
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

mkdir -p "$repo/dist"
rm -f "$repo/dist/$name-setup.exe" "$repo/dist/$name.zip"
(cd "$work" && zip -qr9 "$repo/dist/$name.zip" "$name")

# The installer installs and removes exactly the staged files.
(cd "$stage" && find . -type d | sort | sed 's|^\./\{0,1\}||') >"$work/folders"
(cd "$stage" && find . -type f | sort | sed 's|^\./||') >"$work/files"
{
    while read -r folder; do
        echo "SetOutPath \"\$INSTDIR${folder:+\\${folder//\//\\}}\""
        (cd "$stage/${folder:-.}" && find . -maxdepth 1 -type f | sort | sed 's|^\./||') | while read -r file; do
            echo "File \"$stage/${folder:+$folder/}$file\""
        done
    done <"$work/folders"
} >"$work/files.nsh"
{
    sed 's|/|\\|g; s|^|Delete "$INSTDIR\\|; s|$|"|' "$work/files"
    sort -r "$work/folders" | grep -v '^$' | sed 's|/|\\|g; s|^|RMDir "$INSTDIR\\|; s|$|"|'
} >"$work/uninstall-files.nsh"
# The build's copy of the script, which carries the version and the icon.
cp "$windows_build_dir/resources/windows/installer.nsi" "$work/"
makensis -V2 -DSTAGE="$stage" -DOUTFILE="$repo/dist/$name-setup.exe" "$work/installer.nsi"
ls -l "$repo/dist/$name-setup.exe" "$repo/dist/$name.zip"
