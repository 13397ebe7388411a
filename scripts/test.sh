#!/usr/bin/env bash
# Builds Twofold with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; first
# the WebAssembly build (scripts/wasm.sh), whose program plays the scenario scripts too and whose
# unit tests run under node after the native ones.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

web="${TWOFOLD_WEB_DIR:-$root/build/web}"
wasm="${TWOFOLD_WASM_BUILD_DIR:-$root/build/wasm}"
TWOFOLD_WEB_DIR="$web" TWOFOLD_WASM_BUILD_DIR="$wasm" "$root/scripts/wasm.sh"

"$root/scripts/install_deps.sh" cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libsqlite3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libfontconfig-dev \
  fonts-dejavu-core python3 nodejs

build="${TWOFOLD_TEST_BUILD_DIR:-$root/build/test}"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTWOFOLD_SANITIZE=ON -DTWOFOLD_WERROR=ON \
  -DTWOFOLD_WEB_DIR="$web" >/dev/null
cmake --build "$build" -j "$jobs"

# Every test runs without a display and without a sound card.
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
ctest --test-dir "$wasm" --output-on-failure -j "$jobs"
