#!/usr/bin/env bash
# Runs the site's tests: the build and server in node, the page in the three engines phones run,
# from Debian's packages: Chromium (Blink), Firefox ESR (Gecko) and WebKitGTK's MiniBrowser
# (WebKit, in an Xvfb screen of its own). Installs what they need (the browsers, the font tools,
# the npm packages of the committed lockfile).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/web_deps.sh"
"$root/scripts/install_deps.sh" chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb matchbox-window-manager
command -v npm >/dev/null || "$root/scripts/install_deps.sh" npm

# npm ci only when the lockfile changed since the last install; no package runs install scripts.
if ! cmp -s "$root/package-lock.json" "$root/node_modules/.twofold-installed-lock"; then
  # One more try after a failed download: a registry answer lost on the way is not the lockfile's fault.
  (cd "$root" && { npm ci --ignore-scripts --no-audit --no-fund ||
    { echo "web_test: npm ci failed; trying once more" >&2 && sleep 5 && npm ci --ignore-scripts --no-audit --no-fund; }; })
  cp "$root/package-lock.json" "$root/node_modules/.twofold-installed-lock"
fi

"$root/scripts/check_js.sh"
"$root/web/tools/make_font.sh" "$root/build/web/font"
"$root/web/tools/make_icons.sh" "$root/build/web/icons"
cd "$root"
node tests/web/run.mjs
