#!/usr/bin/env bash
# Checks the JavaScript: ESLint (eslint.config.js) on every file of the tree, and the type check of
# web/ (jsconfig.json: TypeScript as a checker only, over the JSDoc types; nothing is built). Both
# come from the committed lockfile's npm packages; scripts/web_test.sh installs them first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if [ ! -x node_modules/.bin/eslint ] || [ ! -x node_modules/.bin/tsc ]; then
  echo "check_js: ESLint or TypeScript is missing: run npm ci (scripts/web_test.sh does)" >&2
  exit 1
fi
node_modules/.bin/eslint --max-warnings 0 .
echo "check_js: ESLint $(node_modules/.bin/eslint --version) finds nothing"
node_modules/.bin/tsc -p jsconfig.json --noEmit
echo "check_js: the type check ($(node_modules/.bin/tsc --version)) finds nothing in web/"
