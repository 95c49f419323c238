#!/usr/bin/env bash
# Draws the program's simple tool-bar and menu icons (32x32 PNG) with
# ImageMagick. The PNGs are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")/../icons"
icon() { # name colour glyph
  convert -size 32x32 xc:none -fill "$2" -draw "roundrectangle 1,1 30,30 7,7" \
    -fill white -font DejaVu-Sans-Bold -pointsize "${4:-17}" -gravity center -annotate +0+0 "$3" "$1.png"
}
icon Folder3 '#c98a1b' 'O'
icon Save '#2f6fb3' 'S'
icon Stats2 '#3c8d5a' '~'
icon Light '#d8b01c' '*'
icon Discuss '#7b4fa8' '"'
icon Globe '#1f8a9c' '@'
icon Tool2 '#6d6d6d' 'T'
icon add '#2e8b3d' '+' 22
icon merge2 '#a0522d' '&'
icon Target '#b22222' '◎' 18
icon Table '#4a6fa5' '#'
icon Gear '#555555' '⚙' 18
icon Database '#8a6d3b' 'DB' 12
icon Info '#1e6fd9' 'i' 20
icon Computer '#37474f' '?' 20
icon cut '#c0392b' '✂' 18
icon merge '#16a085' '⋈' 18
icon zoom_in '#2f6fb3' '+' 22
icon zoom_out '#2f6fb3' '−' 22
icon wizard '#6a3fa0' '✦' 18
icon threshold '#b8860b' '⊥' 18
icon rule '#2e7d6b' '≡' 20
icon edit '#5d6d7e' '✎' 18
icon trash '#922b21' '✕' 18
icon export '#1f618d' '↗' 18
convert -size 64x64 xc:none -fill '#1f6f8b' -draw "circle 32,32 32,2" -fill white \
  -font DejaVu-Sans-Bold -pointsize 36 -gravity center -annotate +0+0 'K' ../resources/kelvora.png
