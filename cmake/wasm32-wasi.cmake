# Cross-compiles to WebAssembly (wasm32-wasi) with Debian's clang-19, lld-19, llvm-19, wasi-libc and
# the wasm32 builds of libc++ and libc++abi. Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(TWOFOLD_WASM_TRIPLE wasm32-wasi)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${TWOFOLD_WASM_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${TWOFOLD_WASM_TRIPLE})
find_program(CMAKE_AR NAMES llvm-ar-19 REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib-19 REQUIRED)

# Debian's clang also searches the host's /usr/include for wasm32, where host headers would
# compile by accident; only the wasm32 folders (and clang's own builtin headers) are searched.
set(TWOFOLD_WASM_INCLUDES "-nostdlibinc -isystem /usr/include/${TWOFOLD_WASM_TRIPLE}/c++/v1 -isystem /usr/include/${TWOFOLD_WASM_TRIPLE}")
set(CMAKE_C_FLAGS_INIT "${TWOFOLD_WASM_INCLUDES}")
set(CMAKE_CXX_FLAGS_INIT "${TWOFOLD_WASM_INCLUDES} -fno-exceptions")

# No host package or library may be found for this target.
set(CMAKE_FIND_ROOT_PATH /usr/lib/${TWOFOLD_WASM_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -O2 for Release (clang then also runs binaryen's wasm-opt -O2 on every linked module). The stack
# goes first in memory, so an overflow traps instead of overwriting static data; everything runs
# in wasm-ld's default 64 KiB today, 1 MiB is headroom.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--stack-first -Wl,-z,stack-size=1048576")
# libc++ and wasi-libc come with debug sections that the shipped modules do not need.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Wl,--strip-debug" CACHE STRING "")

# Test programs, and GoogleTest's listing of their tests, run under node.
find_program(TWOFOLD_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TWOFOLD_NODE} ${CMAKE_CURRENT_LIST_DIR}/../web/cli/wasi-run.mjs)
