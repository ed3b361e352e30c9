#!/usr/bin/env bash
# Makes the page's icons from the app icon (packaging/icon/vaskor.svg); the PNGs are kept in the tree so
# that the build needs no SVG renderer. Run after changing the icon; needs rsvg-convert (librsvg2-bin).
#   icon.svg, icon-192.png, icon-512.png   the icon as it is (rounded, transparent corners)
#   icon-180.png                           the home-screen icon of phones that round it themselves: full bleed
#   icon-maskable-512.png                  for launchers that cut their own shape: the icon within the safe zone
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
icon="$here/../../packaging/icon"
background="#151834"  # the board's darkest colour
cp "$icon/vaskor.svg" "$here/icon.svg"
cp "$icon/vaskor-192.png" "$here/icon-192.png"
cp "$icon/vaskor-512.png" "$here/icon-512.png"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The icon drawn at `scale` of the size, centred on the background.
framed() {
  local size="$1" scale="$2" out="$3"
  local inner offset
  inner=$(python3 -c "print(round($size * $scale))")
  offset=$(( (size - inner) / 2 ))
  rsvg-convert -w "$inner" -h "$inner" "$icon/vaskor.svg" -o "$work/inner.png"
  python3 - "$size" "$offset" "$background" "$work/inner.png" "$out" <<'PY'
import base64, sys
size, offset, background, inner, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
data = base64.b64encode(open(inner, 'rb').read()).decode()
inner_size = size - 2 * offset
open(out, 'w').write(f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{size}" height="{size}">'
                     f'<rect width="{size}" height="{size}" fill="{background}"/>'
                     f'<image x="{offset}" y="{offset}" width="{inner_size}" height="{inner_size}" xlink:href="data:image/png;base64,{data}"/></svg>')
PY
}
framed 180 0.94 "$work/touch.svg"
rsvg-convert "$work/touch.svg" -o "$here/icon-180.png"
framed 512 0.80 "$work/maskable.svg"
rsvg-convert "$work/maskable.svg" -o "$here/icon-maskable-512.png"
