#!/usr/bin/env bash
# Builds the page's font: a WOFF2 subset of the bold sans the desktop draws with (DejaVu Sans Bold),
# holding the glyphs the game's sources can draw, with the font's licence beside it.
#   web/tools/make_font.sh OUTDIR   writes OUTDIR/dejavu-sans-bold.woff2 and OUTDIR/dejavu-license.txt
# Needs Debian's fonts-dejavu-core, fonttools and python3-brotli. Debian's own python3 is named
# explicitly: the first python3 on PATH may be another one without fonttools.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
outdir="$1"

python=/usr/bin/python3
source_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
license=/usr/share/doc/fonts-dejavu-core/copyright
for needed in "$python" "$source_font" "$license"; do
  [ -e "$needed" ] || { echo "error: $needed is missing (Debian packages fonts-dejavu-core, fonttools, python3-brotli)" >&2; exit 1; }
done

mkdir -p "$outdir"
glyphs="$(mktemp)"
trap 'rm -f "$glyphs"' EXIT
node "$here/glyphs.mjs" "$root/src" >"$glyphs"

# No hinting (canvas text is not hinted on phones) and only the kerning feature the desktop's
# renderer applies; the timestamp in the font's header stays the source font's, so the same
# sources always give the same bytes.
"$python" -m fontTools.subset "$source_font" \
  --text-file="$glyphs" --flavor=woff2 --no-hinting --desubroutinize \
  --layout-features=kern --drop-tables+=FFTM --output-file="$outdir/dejavu-sans-bold.woff2"

# A character the game draws that the subset lacks would show as an empty box: refuse the build.
"$python" - "$outdir/dejavu-sans-bold.woff2" "$glyphs" <<'PY'
import sys
from fontTools.ttLib import TTFont
font_path, glyphs_path = sys.argv[1], sys.argv[2]
cmap = TTFont(font_path).getBestCmap()
text = open(glyphs_path, encoding="utf-8").read().rstrip("\n")
missing = sorted({ch for ch in text if ord(ch) not in cmap})
if missing:
    sys.exit("error: the font has no glyph for: " + " ".join(repr(ch) for ch in missing))
PY
cp "$license" "$outdir/dejavu-license.txt"
