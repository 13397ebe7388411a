#!/usr/bin/env bash
# Checks the formatting and the shell scripts (shellcheck), builds the WebAssembly build
# (scripts/wasm.sh), builds Twofold with AddressSanitizer and UndefinedBehaviorSanitizer (the
# debug-sanitizers preset of CMakePresets.json), runs clang-tidy over src/ and app/ (what only the
# WebAssembly build compiles with that build's commands), then every test
# (the scenario scripts also with the WebAssembly program under node), the unit tests inside
# WebAssembly, then the site's checks (ESLint, the type check) and tests in node and in Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install_deps.sh" cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libsqlite3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core \
  clang-format-14 clang-tidy-14 clang-tidy-19 python3 nodejs librsvg2-bin desktop-file-utils appstream groff-base xvfb \
  xdotool x11-utils x11-apps shellcheck

build="${TWOFOLD_TEST_BUILD_DIR:-$root/build/test}"
jobs="${TWOFOLD_JOBS:-$(nproc)}"
"$root/scripts/check_format.sh" -j "$jobs"
"$root/scripts/check_shell.sh"

web="${TWOFOLD_WEB_DIR:-$root/build/web}"
wasm="${TWOFOLD_WASM_BUILD_DIR:-$root/build/wasm}"
TWOFOLD_WEB_DIR="$web" TWOFOLD_WASM_BUILD_DIR="$wasm" TWOFOLD_JOBS="$jobs" "$root/scripts/wasm.sh"

cmake -S "$root" --preset debug-sanitizers -B "$build" -DTWOFOLD_WEB_DIR="$web" >/dev/null
cmake --build "$build" -j "$jobs"
"$root/scripts/check_tidy.sh" -j "$jobs" "$build" "$wasm"

# The tests run in the preset's test environment (no display, no sound card, sanitizers stop at
# the first finding), so `ctest --preset debug-sanitizers` runs them the same way.
test_environment="$(python3 - "$root/CMakePresets.json" debug-sanitizers <<'PRESET'
import json, shlex, sys
presets = json.load(open(sys.argv[1]))["testPresets"]
for key, value in next(p for p in presets if p["name"] == sys.argv[2])["environment"].items():
    print(f"export {key}={shlex.quote(value)}")
PRESET
)"
eval "$test_environment"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
ctest --test-dir "$wasm" --output-on-failure -j "$jobs"

"$root/scripts/web_test.sh"
