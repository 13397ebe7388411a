#!/usr/bin/env bash
# Installs what the game needs, builds it (the release preset of CMakePresets.json) and starts it.
# Arguments go to the game (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install_deps.sh" cmake g++ make libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev \
  libsqlite3-dev libfontconfig-dev fonts-dejavu-core

build="${TWOFOLD_PLAY_BUILD_DIR:-$root/build/release}"
cmake -S "$root" --preset release -B "$build" >/dev/null
cmake --build "$build" --target twofold -j "$(nproc)"
exec "$build/app/twofold" "$@"
