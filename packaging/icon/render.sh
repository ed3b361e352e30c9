#!/usr/bin/env bash
# Renders vaskor.svg to the PNGs kept beside it (the build installs those, so it needs no SVG renderer).
# Run after changing the SVG; needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for size in 48 192 512; do
  rsvg-convert -w "$size" -h "$size" "$here/vaskor.svg" -o "$here/vaskor-$size.png"
done
