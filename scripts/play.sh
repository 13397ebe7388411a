#!/usr/bin/env bash
# Installs what the game needs, builds it (the release preset of CMakePresets.json) and starts it.
# Arguments go to the game (try --help). The build's output goes to a log, shown only when the
# build fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install_deps.sh" cmake g++ make libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev \
  libsqlite3-dev libfontconfig-dev fonts-dejavu-core librsvg2-bin

build="${TWOFOLD_PLAY_BUILD_DIR:-$root/build/release}"
mkdir -p "$build"
log="$build/play-build.log"
echo "Building Twofold into $build ..."
if ! { cmake -S "$root" --preset release -B "$build" &&
  cmake --build "$build" --target twofold -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "error: the build failed (its output is above and in $log)" >&2
  exit 1
fi
exec "$build/app/twofold" "$@"
