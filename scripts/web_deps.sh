#!/usr/bin/env bash
# Installs what building the site needs: Node.js 18 or later (Debian 12's own is 18.20), the font
# and the tools that subset it, the SVG renderer and palette reducer for the icons, and the npm
# packages of the committed lockfile (the minifier of the site's scripts, and the tests' tools).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

command -v node >/dev/null || "$root/scripts/install_deps.sh" nodejs
node_major="$(node -p 'process.versions.node.split(".")[0]')"
if [ "$node_major" -lt 18 ]; then
  echo "error: the site's tools need Node.js 18 or later; this one is $(node --version)" >&2
  exit 1
fi
"$root/scripts/install_deps.sh" fonts-dejavu-core fonttools python3-brotli librsvg2-bin pngquant
command -v npm >/dev/null || "$root/scripts/install_deps.sh" npm

# npm ci only when the lockfile changed since the last install; no package runs install scripts.
if ! cmp -s "$root/package-lock.json" "$root/node_modules/.twofold-installed-lock"; then
  # One more try after a failed download: a registry answer lost on the way is not the lockfile's fault.
  (cd "$root" && { npm ci --ignore-scripts --no-audit --no-fund ||
    { echo "web_deps: npm ci failed; trying once more" >&2 && sleep 5 && npm ci --ignore-scripts --no-audit --no-fund; }; })
  cp "$root/package-lock.json" "$root/node_modules/.twofold-installed-lock"
fi
