#!/usr/bin/env bash
# Draws the program's icon at the hicolor sizes, and as a Windows .ico, with
# ImageMagick, in the look of the window's own icon (ui/images/icone.png): a
# cream serif "O" on a teal rounded square; and from that drawing the Windows
# installer's two pictures. Icons and pictures are committed; run this again
# only to change the drawing (needs ImageMagick and the DejaVu fonts).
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

# The installer's pictures, at the sizes its pages show them (24-bit BMP, all
# NSIS reads): the welcome and finish pages' band, 164x314, the icon on a
# teal ground with the program's name; the other pages' header, 150x57, the
# icon on the header's white.
convert -size 164x314 gradient:'#0a8f8f-#004848' \
  \( "$grand" -resize 112x112 \) -gravity north -geometry +0+44 -composite \
  -fill '#f6efd9' -font DejaVu-Serif-Bold -pointsize 25 -annotate +0+176 'Obitrans' \
  -font DejaVu-Sans -pointsize 11 -annotate +0+214 'Décès de l’INSEE' -annotate +0+230 'pour Nimègue 3' \
  -type TrueColor -strip BMP3:windows/bandeau.bmp
convert -size 150x57 xc:white \
  \( "$grand" -resize 44x44 \) -gravity east -geometry +8+0 -composite \
  -fill '#006f6f' -font DejaVu-Serif-Bold -pointsize 17 -annotate +58+0 'Obitrans' \
  -type TrueColor -strip BMP3:windows/entete.bmp
