#!/usr/bin/env bash
# Renders the page's icons with the game's own icon generator:
#   web/tools/make_icons.sh OUTDIR
# writes twofold-192.png and twofold-512.png (any shape), twofold-maskable-512.png (for launchers
# that crop to their own shape) and twofold-apple-touch-180.png (opaque: iOS would fill
# transparent corners with black). Each is then reduced to a palette: the icon is a few flat
# colours, so it looks the same at under half the download; an icon that a palette would spoil
# (pngquant's exit status 99) stays as it was rendered.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
generator="$here/../../scripts/make_icons.sh"
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
outdir="$1"
clear_colour='#f1efe8'

mkdir -p "$outdir"
"$generator" 192 512 "$outdir"
"$generator" --maskable --background "$clear_colour" 512 "$outdir"
apple="$(mktemp -d)"
trap 'rm -rf "$apple"' EXIT
"$generator" --background "$clear_colour" 180 "$apple"
mv "$apple/twofold-180.png" "$outdir/twofold-apple-touch-180.png"
for icon in twofold-192 twofold-512 twofold-maskable-512 twofold-apple-touch-180; do
  pngquant --force --strip --quality 90-100 --speed 1 --ext .png "$outdir/$icon.png" || [ $? -eq 99 ]
done
