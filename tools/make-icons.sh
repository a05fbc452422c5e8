#!/usr/bin/env bash
# Renders the program's icon (packaging/icons/brelplayer.svg) into the PNG sizes of the hicolor
# theme. Run after changing the SVG; the PNGs are kept in the repository so a build needs no
# SVG renderer. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" brelplayer.svg -o "hicolor/${size}x${size}/apps/brelplayer.png"
done
