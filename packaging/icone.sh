#!/usr/bin/env bash
# Draws the program's icon (a register page with a death cross, turned into
# import lines) at the hicolor sizes, with ImageMagick. The PNGs are committed;
# run this again only to change the drawing.
set -euo pipefail
cd "$(dirname "$0")"
grand=$(mktemp --suffix=.png)
trap 'rm -f "$grand"' EXIT
convert -size 512x512 xc:none \
  -fill '#008080' -draw 'roundrectangle 16,16 495,495 88,88' \
  -fill white -draw 'polygon 104,64 300,64 364,128 364,448 104,448' \
  -fill '#b2d8d8' -draw 'polygon 300,64 364,128 300,128' \
  -fill '#202020' -draw 'rectangle 214,108 250,276' -draw 'rectangle 164,150 300,182' \
  -fill '#008080' -draw 'rectangle 144,318 324,338' -draw 'rectangle 144,362 324,382' -draw 'rectangle 144,406 260,426' \
  -fill '#f0a030' -draw 'polygon 330,300 420,300 420,256 492,344 420,432 420,388 330,388' \
  -depth 8 "$grand"
for taille in 16 24 32 48 64 128 256; do
  convert "$grand" -resize "${taille}x${taille}" -depth 8 -strip "icones/obitrans-${taille}.png"
done
