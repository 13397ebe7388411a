#!/usr/bin/env bash
# Renders the game's icon (data/icons/twofold.svg) as square PNGs, one per size:
#   scripts/make_icons.sh [--maskable] [--background COLOR] SIZE... OUTDIR
# writes OUTDIR/twofold-SIZE.png (OUTDIR/twofold-maskable-SIZE.png with --maskable).
# --maskable shrinks the board into the central safe circle (80% of the width) on an opaque
# background in the game's clear colour, for launchers that crop icons to their own shape.
# --background fills the transparent corners with COLOR (for example for an Apple touch icon).
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_svg="$here/../data/icons/twofold.svg"
maskable=0
background=""

usage() {
  echo "usage: $0 [--maskable] [--background COLOR] SIZE... OUTDIR" >&2
  exit 2
}

args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --maskable) maskable=1 ;;
    --background)
      [ $# -ge 2 ] || usage
      background="$2"
      shift
      ;;
    -*) usage ;;
    *) args+=("$1") ;;
  esac
  shift
done
[ ${#args[@]} -ge 2 ] || usage
outdir="${args[-1]}"
unset 'args[-1]'

command -v rsvg-convert >/dev/null || {
  echo "error: rsvg-convert not found (Debian package librsvg2-bin)" >&2
  exit 1
}
mkdir -p "$outdir"

for size in "${args[@]}"; do
  [[ "$size" =~ ^[1-9][0-9]*$ ]] || { echo "error: size '$size' is not a positive whole number" >&2; exit 2; }
  if [ "$maskable" -eq 1 ]; then
    # The board fills 480 of the drawing's 512 units with corners of radius 30; drawn at
    # inner = k * size, its rounded corners reach 0.639 * k * size from the centre, inside the
    # safe circle of 0.4 * size for k up to 0.626.
    inner=$((size * 62 / 100))
    offset=$(((size - inner) / 2))
    rsvg-convert -w "$inner" -h "$inner" --page-width "$size" --page-height "$size" \
      --left "$offset" --top "$offset" -b "${background:-#f1efe8}" \
      -o "$outdir/twofold-maskable-$size.png" "$source_svg"
  elif [ -n "$background" ]; then
    rsvg-convert -w "$size" -h "$size" -b "$background" -o "$outdir/twofold-$size.png" "$source_svg"
  else
    rsvg-convert -w "$size" -h "$size" -o "$outdir/twofold-$size.png" "$source_svg"
  fi
done
