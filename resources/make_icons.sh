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
# The setup wizard's pictures (NSIS Modern UI): the side picture of its
# first and last pages (164 by 314) and the header's (150 by 57), the icon
# on white as the pages around it are. BMP3: what NSIS loads; no time in it.
convert -size 164x314 xc:white icons/soundsize-128.png -geometry +18+40 -composite \
    -type TrueColor BMP3:windows/wizard.bmp
convert -size 150x57 xc:white icons/soundsize-48-256.png -geometry +96+4 -composite \
    -type TrueColor BMP3:windows/header.bmp
