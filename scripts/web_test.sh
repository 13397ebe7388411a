#!/usr/bin/env bash
# Runs the site's tests: the build and server in node, the page in the three engines phones run,
# from Debian's packages: Chromium (Blink), Firefox ESR (Gecko) and WebKitGTK's MiniBrowser
# (WebKit, in an Xvfb screen of its own). Installs what they need (the browsers; the font tools
# and the npm packages of the committed lockfile through scripts/web_deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/web_deps.sh"
"$root/scripts/install_deps.sh" chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb matchbox-window-manager
"$root/scripts/check_js.sh"
"$root/web/tools/make_font.sh" "$root/build/web/font"
"$root/web/tools/make_icons.sh" "$root/build/web/icons"
cd "$root"
node tests/web/run.mjs
