#!/usr/bin/env bash
# Builds the game's site into build/web/site/ and serves it, to play in a browser or on a phone:
#   scripts/web.sh [--host ADDR] [--port N]   build, then serve at http://127.0.0.1:8080/
#   scripts/web.sh --build                    build only
#   scripts/web.sh --test-variant ...         the site with the module's test variant, whose ?test
#                                             installs the tests' hook (the browser tests and tools
#                                             that check the page from outside); never for players
# --host 0.0.0.0 serves the whole network, so a phone on the same network can open it; offline
# play and installing need loopback or HTTPS. Installs what it needs on Debian 12 (sudo when not
# root). The site folder is a static bundle that any static HTTPS host can serve as it is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  echo "usage: $0 [--build] [--test-variant] [--host ADDR] [--port N]" >&2
  exit 2
}

build_only=0
variant=twofold.wasm
serve_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --test-variant) variant=twofold-test.wasm ;;
    --host | --port)
      [ $# -ge 2 ] || usage
      serve_args+=("$1" "$2")
      shift
      ;;
    *) usage ;;
  esac
  shift
done

"$root/scripts/web_deps.sh"

# The game's WebAssembly module. The build's output goes to a log, shown only when it fails.
mkdir -p "$root/build/web"
log="$root/build/web/web-build.log"
echo "Building the site into $root/build/web/site ..."
if ! "$root/scripts/wasm.sh" >"$log" 2>&1; then
  cat "$log" >&2
  echo "error: the WebAssembly build failed (its output is above and in $log)" >&2
  exit 1
fi
module="$root/build/web/$variant"

"$root/web/tools/make_font.sh" "$root/build/web/font"
"$root/web/tools/make_icons.sh" "$root/build/web/icons"
node "$root/web/tools/build_site.mjs" --out "$root/build/web/site" --module "$module" \
  --font "$root/build/web/font" --icons "$root/build/web/icons"

[ "$build_only" -eq 1 ] && exit 0
exec node "$root/web/tools/serve.mjs" --root "$root/build/web/site" "${serve_args[@]}"
