#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that everything a
# desktop needs arrived where it looks for it.
# Usage: install_test.sh build-dir
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for file in \
    bin/soundsize \
    share/applications/example.ovrik.SoundSize.desktop \
    share/metainfo/example.ovrik.SoundSize.metainfo.xml \
    share/icons/hicolor/16x16/apps/example.ovrik.SoundSize.png \
    share/icons/hicolor/32x32/apps/example.ovrik.SoundSize.png \
    share/icons/hicolor/48x48/apps/example.ovrik.SoundSize.png \
    share/icons/hicolor/64x64/apps/example.ovrik.SoundSize.png \
    share/icons/hicolor/128x128/apps/example.ovrik.SoundSize.png \
    share/icons/hicolor/256x256/apps/example.ovrik.SoundSize.png \
    share/icons/hicolor/scalable/apps/example.ovrik.SoundSize.svg; do
    if [ -s "$prefix/$file" ]; then echo "installed $file"; else echo "FAIL: missing $file"; status=1; fi
done
[ -x "$prefix/bin/soundsize" ] || { echo "FAIL: bin/soundsize is not executable"; status=1; }
for size in 16 32 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/example.ovrik.SoundSize.png" | grep -q "$size x $size" \
        || { echo "FAIL: the ${size}x${size} icon has another size"; status=1; }
done
# The Windows icon carries a 256-pixel entry (its directory: width byte 0).
python3 - "$(dirname "$0")/../resources/windows/soundsize.ico" <<'PYTHON' || { echo "FAIL: the .ico has no 256-pixel image"; status=1; }
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", data, 4)[0]
sys.exit(0 if any(data[6 + 16 * i] == 0 and data[7 + 16 * i] == 0 for i in range(count)) else 1)
PYTHON
grep -q '^Icon=example.ovrik.SoundSize$' "$prefix/share/applications/example.ovrik.SoundSize.desktop" \
    || { echo "FAIL: the desktop entry names another icon"; status=1; }
exit $status
