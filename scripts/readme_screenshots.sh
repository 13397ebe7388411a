#!/usr/bin/env bash
# Makes the README's two screenshots with the game itself, on SDL's dummy drivers so they look the
# same on every machine: docs/board.png (a 4x4 board some moves into a game) and docs/menu.png (the
# menu once the banner is up, with the best that game stored under its button); and the same two in
# the dark theme, docs/board_dark.png and docs/menu_dark.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
game="$build/app/twofold"
[ -x "$game" ] || { echo "error: $game is missing; run scripts/play.sh --version first" >&2; exit 1; }

export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$root/docs"
sed "s|BOARD_PNG|$root/docs/board.png|" "$root/scripts/readme_board.txt" >"$scratch/board.txt"
"$game" --window 540x960 --prefs "$scratch/prefs.sqlite" --seed 2024 --script "$scratch/board.txt" >/dev/null
"$game" --window 540x960 --prefs "$scratch/prefs.sqlite" --frames 120 --screenshot "$root/docs/menu.png"
sed "s|BOARD_PNG|$root/docs/board_dark.png|" "$root/scripts/readme_board.txt" >"$scratch/board_dark.txt"
"$game" --window 540x960 --theme dark --prefs "$scratch/prefs_dark.sqlite" --seed 2024 --script "$scratch/board_dark.txt" >/dev/null
"$game" --window 540x960 --theme dark --prefs "$scratch/prefs_dark.sqlite" --frames 120 --screenshot "$root/docs/menu_dark.png"
echo "wrote $root/docs/board.png, $root/docs/menu.png, $root/docs/board_dark.png and $root/docs/menu_dark.png"
