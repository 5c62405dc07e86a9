#!/usr/bin/env bash
# Renders the icon's PNGs (16, 32 and 48 pixels, each in 16 and 256 colours)
# and the Windows .ico holding all six from soundsize.svg. The results are
# committed; run this again after changing the SVG.
# Needs Debian's librsvg2-bin, imagemagick and icoutils.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

pngs=()
for size in 16 32 48; do
    rsvg-convert -w "$size" -h "$size" soundsize.svg -o "/tmp/soundsize-$size.png"
    for colours in 16 256; do
        out="icons/soundsize-${size}-${colours}.png"
        # Palette images with one-bit transparency, as old icon formats hold them.
        convert "/tmp/soundsize-$size.png" -channel A -threshold 50% +channel \
            -dither None -colors "$((colours - 1))" -strip "PNG8:$out"
        pngs+=("$out")
    done
    rm -f "/tmp/soundsize-$size.png"
done
icotool --create --output=soundsize.ico "${pngs[@]}"
icotool --list soundsize.ico
