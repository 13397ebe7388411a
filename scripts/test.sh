#!/usr/bin/env bash
# Builds Twofold with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install_deps.sh" cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libsqlite3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core \
  python3 librsvg2-bin desktop-file-utils appstream groff-base xvfb xdotool x11-utils x11-apps

build="${TWOFOLD_TEST_BUILD_DIR:-$root/build/test}"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTWOFOLD_SANITIZE=ON -DTWOFOLD_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"

# Every test runs without a display and without a sound card.
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
