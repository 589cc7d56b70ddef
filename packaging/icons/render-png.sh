#!/usr/bin/env bash
# Renders the committed PNG icons from atacor.svg (needs rsvg-convert from
# Debian's librsvg2-bin). Run it after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" atacor.svg -o "atacor-$size.png"
done
