#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows from Debian's own qt6-base source package,
# the same version as the Qt tools it runs on (Debian 13's, Qt 6.8: run it
# on Debian 13, as scripts/test-windows.sh does through in_debian13), with
# the MinGW-w64 cross compilers, into a cache folder outside the source
# tree, and prints its prefix. Only what the program and its tests need:
# Core, Gui, Widgets and Test as DLLs, the windows and offscreen platform
# plugins, the Windows Vista style and the PNG reader. A build already in
# the cache for the same Qt version and options is reused.
# SOUNDSIZE_CACHE_DIR names the cache (default ~/.cache/soundsize).
# The build's folder is named after a digest of the Qt source version, the
# options below, the toolchain file and the patches: a change to any of them
# means a new build of Qt, from scratch.
set -euo pipefail
# shellcheck source=scripts/lib/exits.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/exits.sh"
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/project.sh"

# The source package that the host's Qt was built from.
source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_version=${source_version%%+*}
qt_version=${qt_version%%-*}

options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # A bill of materials for Qt's own packages, which nothing here ships.
    -DQT_GENERATE_SBOM=OFF
    # Not needed by the program, and slow to build.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # No Direct2D plugin; without it Qt builds no DirectWrite font database
    # or engine either, and the windows plugin uses GDI's (Qt 6.8 would
    # otherwise take DirectWrite's where it can: directwrite3 is off so
    # that it never asks for the database that is not built).
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    # Debian's source leaves out src/3rdparty/wintab, which tablet input needs.
    -DFEATURE_tabletevent=OFF
    # Parts of Qt the program never reaches, left out so that the whole build
    # fits in CI on two cores. HarfBuzz shapes complex scripts; the program's
    # texts are Latin and Cyrillic, which Qt lays out well without it. (XPM
    # images stay: Qt's drag and drop needs them for its cursors.)
    -DFEATURE_harfbuzz=OFF
    -DFEATURE_commandlineparser=OFF -DFEATURE_process=OFF -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF -DFEATURE_filesystemwatcher=OFF -DFEATURE_mimetype=OFF
    -DFEATURE_timezone=OFF -DFEATURE_jalalicalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
    -DFEATURE_hijricalendar=OFF -DFEATURE_xmlstream=OFF -DFEATURE_xmlstreamreader=OFF
    -DFEATURE_xmlstreamwriter=OFF -DFEATURE_sortfilterproxymodel=OFF
    -DFEATURE_transposeproxymodel=OFF -DFEATURE_concatenatetablesproxymodel=OFF
    -DFEATURE_stringlistmodel=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_pdf=OFF -DFEATURE_movie=OFF -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF -DFEATURE_undocommand=OFF
    -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF -DFEATURE_filesystemmodel=OFF
    -DFEATURE_sessionmanager=OFF -DFEATURE_systemtrayicon=OFF
    -DFEATURE_style_stylesheet=OFF -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_toolbar=OFF -DFEATURE_mainwindow=OFF -DFEATURE_statusbar=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_toolbox=OFF -DFEATURE_splashscreen=OFF
    -DFEATURE_commandlinkbutton=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_textbrowser=OFF
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_treewidget=OFF -DFEATURE_listwidget=OFF
    -DFEATURE_tablewidget=OFF -DFEATURE_tableview=OFF -DFEATURE_treeview=OFF
    -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_completer=OFF
    -DFEATURE_fscompleter=OFF -DFEATURE_undoview=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_progressdialog=OFF
    -DFEATURE_inputdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_wizard=OFF
)
patches=("$repo"/scripts/qt-windows-patches/*.patch)
key=$( (echo "$source_version"; printf '%s\n' "${options[@]}"; cat "$repo/cmake/mingw-w64-x86_64.cmake" "${patches[@]}") \
    | sha256sum | cut -c1-12)
cache=$(cache_folder)
prefix=$cache/qt-$qt_version-win64-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# apt-get source needs a deb-src entry for the archive that holds qt6-base:
# the same address, suite and component as the entry that gave the host's
# Qt, and signed by the same key. It goes into a source list of the build's
# own, with package lists of its own, in the work folder: the machine's apt
# sources stay as they are, and so do its package lists.
fetch_qt_source() {
    local folder=$1 uri suite_component suite component signed_by apt
    read -r uri suite_component < <(apt-cache policy qt6-base-dev \
        | awk '/^ +[0-9]+ https?:\/\// {print $2, $3; exit}')
    [ -n "${uri:-}" ] || fail "apt names no archive that qt6-base-dev came from"
    suite=${suite_component%%/*}
    component=${suite_component#*/}
    signed_by=$(
        # deb822 .sources files: the stanza that lists this address and suite.
        awk -v uri="$uri" -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
            { uris = suites = key = ""
              for (i = 1; i <= NF; i++) {
                  if ($i ~ /^URIs:/) uris = $i " "
                  if ($i ~ /^Suites:/) suites = $i " "
                  if ($i ~ /^Signed-By: *\//) { key = $i; sub(/^Signed-By: */, "", key) }
              }
              if (index(uris, " " uri " ") && index(suites, " " suite " ")) print key }' \
            /etc/apt/sources.list.d/*.sources 2>/dev/null
        # One-line entries: deb [signed-by=...] address suite components.
        grep -hs "^deb .*signed-by=.* ${uri%/}/\? $suite " /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
            | sed 's/.*signed-by=\([^] ]*\).*/\1/'
        true
    )
    signed_by=$(echo "$signed_by" | grep -m1 . || true)
    apt=$folder/apt
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    {
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: $suite"
        echo "Components: $component"
        [ -z "$signed_by" ] || echo "Signed-By: $signed_by"
    } >"$apt/sources.list.d/qt6-base.sources"
    local options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources.list.d"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache")
    apt-get "${options[@]}" update >&2 || fail "apt-get update failed for the sources in $apt/sources.list.d"
    (cd "$folder" && apt-get "${options[@]}" source --download-only "qt6-base=$source_version" >&2)
}

# An interrupted build goes on where it stopped.
work=$cache/qt-$qt_version-win64-$key.work
if [ ! -f "$work/build/build.ninja" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    fetch_qt_source "$work"
    (cd "$work" && dpkg-source --no-check -x ./*.dsc source >&2)
    for patch in "${patches[@]}"; do
        patch -d "$work/source" -p1 <"$patch" >&2
    done
    cmake -S "$work/source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$(buildable_repo)/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >&2
fi
cmake --build "$work/build" --parallel "$(nproc)" >&2
cmake --install "$work/build" >&2
# Qt's licence texts and where its source came from travel with the DLLs.
mkdir -p "$prefix/licenses"
cp "$work/source/LICENSES/"* "$prefix/licenses/"
echo "qt6-base $source_version, Debian's source package (apt-get source qt6-base=$source_version)" \
    >"$prefix/licenses/SOURCE"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
