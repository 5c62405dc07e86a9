#!/usr/bin/env bash
# Renders the icon's PNGs (16, 32 and 48 pixels, each in 16 and 256 colours,
# and 64, 128 and 256 pixels in full colour for high-resolution screens) and
# the Windows .ico holding the six small ones and the 256-pixel one. The results are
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
for size in 64 128 256; do
    rsvg-convert -w "$size" -h "$size" soundsize.svg -o "icons/soundsize-${size}.png"
done
# The 256-pixel entry is stored as PNG, as Windows expects at that size.
icotool --create --output=windows/soundsize.ico "${pngs[@]}" --raw=icons/soundsize-256.png
icotool --list windows/soundsize.ico
