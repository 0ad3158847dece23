#!/usr/bin/env bash
# Draws the program's icon at the hicolor sizes, and as a Windows .ico, with
# ImageMagick, in the look of the window's own icon (ui/images/icone.png): a
# cream serif "O" on a teal rounded square. The icons are committed; run this
# again only to change the drawing (needs ImageMagick and the DejaVu fonts).
set -euo pipefail
cd "$(dirname "$0")"
grand=$(mktemp --suffix=.png)
trap 'rm -f "$grand"' EXIT
convert -size 512x512 xc:none \
  -fill '#008080' -stroke '#005a5a' -strokewidth 12 -draw 'roundrectangle 22,22 489,489 72,72' \
  -stroke none -fill '#f6efd9' -font DejaVu-Serif-Bold -pointsize 400 -gravity center \
  -annotate +0+10 'O' \
  -depth 8 "$grand"
for taille in 16 24 32 48 64 128 256; do
  convert "$grand" -resize "${taille}x${taille}" -depth 8 -strip "icones/obitrans-${taille}.png"
done
# The Windows icon (installer, uninstaller, programs): the same drawing at the
# sizes Windows asks for, the largest stored as PNG.
convert icones/obitrans-{16,24,32,48,64,256}.png icones/obitrans.ico
