#!/usr/bin/env bash
# Frame times of played 4x4 games on a store file: with the file free, and while another process
# holds its write lock for the whole game. Prints figures; asserts nothing.
# Usage: bench/held_lock_figures.sh [GAMES]. The build goes to build/bench unless
# TWOFOLD_BENCH_BUILD_DIR says otherwise.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TWOFOLD_BENCH_BUILD_DIR:-$root/build/bench}"
games="${1:-20}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTWOFOLD_TESTS=OFF >/dev/null
cmake --build "$build" --target held_lock_frames -j "$(nproc)" >/dev/null
"$build/bench/held_lock_frames" free "$games"
"$build/bench/held_lock_frames" locked "$games"
