#!/usr/bin/env bash
# Checks the formatting, builds Twofold with AddressSanitizer and UndefinedBehaviorSanitizer (the
# debug-sanitizers preset of CMakePresets.json), runs clang-tidy over src/ and app/, then every
# test, then the site's tests in node and in Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install_deps.sh" cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libsqlite3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core \
  clang-format-14 clang-tidy-14 python3 librsvg2-bin desktop-file-utils appstream groff-base xvfb xdotool \
  x11-utils x11-apps

build="${TWOFOLD_TEST_BUILD_DIR:-$root/build/test}"
jobs="$(nproc)"
"$root/scripts/check_format.sh" -j "$jobs"

cmake -S "$root" --preset debug-sanitizers -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"
"$root/scripts/check_tidy.sh" -j "$jobs" "$build"

# The tests run in the preset's test environment (no display, no sound card, sanitizers stop at
# the first finding), so `ctest --preset debug-sanitizers` runs them the same way.
test_environment="$(python3 - "$root/CMakePresets.json" debug-sanitizers <<'EOF'
import json, shlex, sys
presets = json.load(open(sys.argv[1]))["testPresets"]
for key, value in next(p for p in presets if p["name"] == sys.argv[2])["environment"].items():
    print(f"export {key}={shlex.quote(value)}")
EOF
)"
eval "$test_environment"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

"$root/scripts/web_test.sh"
