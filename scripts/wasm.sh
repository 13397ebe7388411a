#!/usr/bin/env bash
# Builds the game for WebAssembly (wasm32-wasi) with Debian's clang and wasi-libc, then puts the
# modules and the node runner into build/web/ (and the tests' draw-list samples module into
# build/web/test-modules/): `node build/web/twofold-cli.mjs --headless --script FILE ...` plays a
# script as `twofold --headless` does. Installs the toolchain when it is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install_deps.sh" cmake make nodejs clang-19 lld-19 llvm-19 libc++-19-dev-wasm32 \
  libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32 wasi-libc binaryen wabt googletest

build="${TWOFOLD_WASM_BUILD_DIR:-$root/build/wasm}"
web="${TWOFOLD_WEB_DIR:-$root/build/web}"
jobs="${TWOFOLD_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/wasm32-wasi.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DTWOFOLD_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
cmake --install "$build" --prefix "$web" >/dev/null
