#!/usr/bin/env bash
# Renders the PNG sizes of the icon from brindel.svg (needs rsvg-convert, Debian librsvg2-bin).
# The PNGs are kept in the repository, so a build never needs the tool; run this after
# changing the drawing and commit the result.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" brindel.svg -o "brindel-$size.png"
done
