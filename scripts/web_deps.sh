#!/usr/bin/env bash
# Installs what building the site needs: Node.js 18 or later (Debian 12's own is 18.20), the font
# and the tools that subset it, and the SVG renderer and palette reducer for the icons.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

command -v node >/dev/null || "$root/scripts/install_deps.sh" nodejs
node_major="$(node -p 'process.versions.node.split(".")[0]')"
if [ "$node_major" -lt 18 ]; then
  echo "error: the site's tools need Node.js 18 or later; this one is $(node --version)" >&2
  exit 1
fi
"$root/scripts/install_deps.sh" fonts-dejavu-core fonttools python3-brotli librsvg2-bin pngquant
