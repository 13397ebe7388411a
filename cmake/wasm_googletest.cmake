# GoogleTest and GoogleMock for the WebAssembly build, compiled from Debian's source package
# (googletest) with what WASI lacks turned off: threads, exceptions, stream redirection.
set(TWOFOLD_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
set(gtestRoot ${TWOFOLD_GOOGLETEST_SOURCE}/googletest)
set(gmockRoot ${TWOFOLD_GOOGLETEST_SOURCE}/googlemock)
if(NOT EXISTS ${gtestRoot}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest's sources are not in ${TWOFOLD_GOOGLETEST_SOURCE}: install the googletest package")
endif()

add_library(twofold_gtest STATIC ${gtestRoot}/src/gtest-all.cc ${gmockRoot}/src/gmock-all.cc)
target_include_directories(twofold_gtest SYSTEM PUBLIC ${gtestRoot}/include ${gmockRoot}/include)
target_include_directories(twofold_gtest PRIVATE ${gtestRoot} ${gmockRoot})
target_compile_definitions(twofold_gtest PUBLIC
  GTEST_HAS_STREAM_REDIRECTION=0 GTEST_HAS_PTHREAD=0 GTEST_HAS_EXCEPTIONS=0)
# Not our code: our warning flags are not its business.
target_compile_options(twofold_gtest PRIVATE -w)
add_library(twofold_gtest_main STATIC ${gtestRoot}/src/gtest_main.cc)
target_link_libraries(twofold_gtest_main PUBLIC twofold_gtest)
target_compile_options(twofold_gtest_main PRIVATE -w)

add_library(GTest::gtest ALIAS twofold_gtest)
add_library(GTest::gmock ALIAS twofold_gtest)
add_library(GTest::gtest_main ALIAS twofold_gtest_main)
