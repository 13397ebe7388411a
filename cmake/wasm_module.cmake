# The kinds of module the WebAssembly build links from the same libraries. A command module (an
# add_executable with main, such as the program twofold) needs nothing more. A reactor, for a host such
# as a web page that calls the module frame by frame, has no main: the host calls _initialize
# once, then the functions the module exports (export_name attributes in the sources, or EXPORTS).
# Both are installed beside the node runner in build/web/.
function(twofold_wasm_reactor target)
  cmake_parse_arguments(REACTOR "" "" "EXPORTS" ${ARGN})
  target_link_options(${target} PRIVATE -mexec-model=reactor)
  foreach(name IN LISTS REACTOR_EXPORTS)
    target_link_options(${target} PRIVATE -Wl,--export=${name})
  endforeach()
  install(TARGETS ${target} DESTINATION .)
endfunction()

# Release builds are optimised across files at link time: the page's module comes out about 7%
# smaller on the wire (brotli), while a clean build of everything, tests included, takes about
# 20 s more on two cores. ThinLTO saved only about 1%.
add_compile_options($<$<CONFIG:Release>:-flto>)
add_link_options($<$<CONFIG:Release>:-flto>)
