#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that every file a desktop expects is there and
# valid: the program (which starts from there), the desktop entry (paired with the window's class),
# AppStream metainfo, the icons in every size, the man page and the font the game falls back on.
#   check_install.sh BUILD_DIR PREFIX APP_ID WINDOW_CLASS INSTALLED_FONT ICON_SIZE...
set -uo pipefail
build="$1" prefix="$2" app_id="$3" window_class="$4" installed_font="$5"
shift 5
icon_sizes=("$@")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
icons="$prefix/share/icons/hicolor"
expected=("$prefix/bin/twofold" "$desktop" "$metainfo" "$icons/scalable/apps/twofold.svg"
  "$prefix/share/man/man6/twofold.6" "$prefix/bin/$installed_font")
for size in "${icon_sizes[@]}"; do expected+=("$icons/${size}x${size}/apps/twofold.png"); done
for file in "${expected[@]}"; do [ -s "$file" ] || fail "$file is missing or empty"; done
[ -x "$prefix/bin/twofold" ] || fail "the program is not executable"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_side() { od -An -tu1 -j"$2" -N4 "$1" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}'; }
for size in "${icon_sizes[@]}"; do
  png="$icons/${size}x${size}/apps/twofold.png"
  [ -f "$png" ] || continue
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
  width="$(png_side "$png" 16)" height="$(png_side "$png" 20)"
  { [ "$width" = "$size" ] && [ "$height" = "$size" ]; } || fail "$png is ${width}x${height}, not ${size}x${size}"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
{ groff -man -ww -z "$prefix/share/man/man6/twofold.6" 2>"$prefix.man" && [ ! -s "$prefix.man" ]; } ||
  fail "the man page has problems: $(cat "$prefix.man")"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry StartupWMClass)" = "$window_class" ] || fail "StartupWMClass is '$(entry StartupWMClass)', the window's class is '$window_class'"
[ "$(entry Icon)" = "twofold" ] || fail "the desktop entry names the icon '$(entry Icon)'"
[ "$(entry Exec)" = "twofold" ] || fail "the desktop entry runs '$(entry Exec)'"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"

# The installed program runs from there: one frame on the dummy drivers.
scratch="$(mktemp -d)"
(cd "$scratch" && "$prefix/bin/twofold" --frames 2 --prefs "$scratch/prefs.sqlite") || fail "the installed program did not run"
rm -rf "$scratch"

[ "$failures" -eq 0 ] || exit 1
echo "install into $prefix: ${#expected[@]} files, all valid"
