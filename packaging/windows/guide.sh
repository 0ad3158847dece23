#!/usr/bin/env bash
# The user guide for the Windows packages, "Guide d'Obitrans": the README's
# part for genealogists as one HTML page, its pictures inside it, to open in
# the browser. Written at each build from the README (cmark-gfm, Debian
# package cmark-gfm), so that it says what the README says.
#   guide.sh README.md GUIDE.html
set -euo pipefail
readme=$1 guide=$2
sources=$(dirname "$readme")

# The part before the developers' one, less the line that tells the two parts
# apart and the rule that ends it.
francais=$(awk '
  /^# For developers$/ { exit }
  /^\*Pour les généalogistes/ { next }
  { ligne[++n] = $0 }
  END {
    while (n > 0 && (ligne[n] == "" || ligne[n] == "---")) n--
    for (i = 1; i <= n; i++) print ligne[i]
  }' "$readme")
corps=$(cmark-gfm --extension table <<<"$francais")

# Each picture of the README goes into the page as data, so that the page is
# one file; a picture missing stops the build.
for image in $(grep -o '<img src="[^"]*"' <<<"$corps" | sed 's/^<img src="//; s/"$//' | sort -u); do
  donnees=$(base64 -w0 "$sources/$image")
  corps=${corps//"src=\"$image\""/"src=\"data:image/png;base64,$donnees\""}
done

cat >"$guide.tmp" <<FIN
<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Guide d'Obitrans</title>
<style>
body { max-width: 52em; margin: 2em auto; padding: 0 1em; font: 16px/1.5 "Segoe UI", sans-serif; color: #1d1d1d; }
h1, h2 { color: #006f6f; }
h2 { border-bottom: 1px solid #b9d9d9; padding-bottom: 0.2em; margin-top: 1.8em; }
code, pre { font-family: Consolas, monospace; background: #f2f5f5; }
pre { padding: 0.6em 0.8em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #c8d3d3; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }
img { max-width: 100%; }
</style>
</head>
<body>
$corps
</body>
</html>
FIN
mv "$guide.tmp" "$guide"
