# Compiler settings shared by every target, and the helpers that add tests and benchmarks.

find_program(VORNA_CCACHE ccache)
if(VORNA_CCACHE)
  # Precompiled headers and ccache only mix with these sloppiness settings; the base folder
  # makes paths relative and the working folder stays out of the hash, so that clones in other
  # folders share the cache. The precompiled headers themselves are built afresh in each build
  # folder, and the units on them are cached by a checksum of their inputs (see the launcher).
  set(_launcher ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "CCACHE_NOHASHDIR=1" "CCACHE_PCH_EXTSUM=1"
      "VORNA_CCACHE=${VORNA_CCACHE}"
      sh ${CMAKE_CURRENT_LIST_DIR}/ccache-launcher.sh)
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

# mold links the many test executables several times faster than the default linker; the
# default serves where mold is not installed.
find_program(VORNA_MOLD mold)
# Not for the fuzzing build: libraries mold links there crash at load time in the resolvers of
# their processor-specific function clones.
if(VORNA_MOLD AND NOT VORNA_FUZZ)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Wshadow)
# __FILE__ (the tests' assertion messages) names files relative to the checkout, so that the
# objects are the same in every checkout and a compiler cache serves clones in other folders.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(VORNA_SANITIZE)
  # Armadillo forms references and column pointers into empty matrices (null memory, offset 0)
  # without reading them; the null check would stop on that. Real null reads still fault under
  # the address sanitizer.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=null -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Reader fuzzing (scripts/fuzz.sh, clang only): every library is built with libFuzzer's coverage
# hooks and the address and undefined-behaviour checks; only the harnesses link libFuzzer.
option(VORNA_FUZZ "Build the reader fuzzing harnesses (clang)" OFF)
if(VORNA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=null
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# Shared libraries and programs land side by side so that programs find the libraries
# from the build tree without installing.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH ${CMAKE_BINARY_DIR}/lib)

# vorna_unity_build(<target> <batch size>): compiles the target's sources in batches of that many
# per unit, which parse their shared headers once (off with -DVORNA_UNITY_BUILD=OFF, e.g. while
# working on one file of a large target).
option(VORNA_UNITY_BUILD "Compile the library, the program and the tests in unity batches" ON)
function(vorna_unity_build target batch)
  if(VORNA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# Test code is compiled at -O1: it halves the compile time of the test sources, and the code
# under test keeps its own flags in its libraries (IEEE arithmetic is the same at every level).
set(VORNA_TEST_COMPILE_OPTIONS $<$<CONFIG:Release>:-O1>)
# The program's tests drive windows and dialogs whose code is all in the program library: their
# own code is not optimised at all, which halves their compile time once more.
set(VORNA_APP_TEST_COMPILE_OPTIONS $<$<CONFIG:Release>:-O0>)

# vorna_add_test(<name> [LIBS <targets>...]): one GoogleTest executable test_<name> built from
# every *_test.cpp under the calling folder, registered with CTest test by test.
function(vorna_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _sources)
    message(STATUS "test_${name}: no *_test.cpp files yet")
    return()
  endif()
  add_executable(test_${name} ${_sources})
  target_link_libraries(test_${name} PRIVATE vorna_testsupport ${ARG_LIBS})
  # Program tests reuse the header that also holds the program's Qt headers.
  if(vornaapp IN_LIST ARG_LIBS)
    target_compile_options(test_${name} PRIVATE ${VORNA_APP_TEST_COMPILE_OPTIONS})
    target_link_libraries(test_${name} PRIVATE vorna_apptestsupport)
    target_precompile_headers(test_${name} REUSE_FROM vorna_apptestsupport)
  else()
    target_compile_options(test_${name} PRIVATE ${VORNA_TEST_COMPILE_OPTIONS})
    target_precompile_headers(test_${name} REUSE_FROM vorna_testsupport)
  endif()
  vorna_unity_build(test_${name} 16)
  if(VORNA_CTEST_PER_SUITE)
    vorna_discover_suites(test_${name})
  else()
    gtest_discover_tests(test_${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  endif()
endfunction()

# A test program's start costs more than most of its tests: CTest runs one process per test suite,
# named <program>:<suite> (`ctest -R <suite>`; core:Conversions is test_core's suite), or with
# -DVORNA_CTEST_PER_SUITE=OFF one per test (`ctest -R Suite.Test`).
option(VORNA_CTEST_PER_SUITE "One CTest entry per GoogleTest suite instead of per test" ON)
# vorna_discover_suites(<target>): lists the program's suites when CTest starts, again after each
# build of it (cmake/VornaSuiteTests.cmake). A suite keeps the limit a test had (600 s): the
# slowest suites take a tenth of it; gtest's own output names every failed test.
function(vorna_discover_suites target)
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
  set(_script ${PROJECT_SOURCE_DIR}/cmake/VornaSuiteTests.cmake)
  string(REGEX REPLACE "^test_" "" _prefix ${target})
  file(GENERATE OUTPUT ${_base}_include.cmake CONTENT
"set(_exe [==[$<TARGET_FILE:${target}>]==])
set(_list [==[${_base}.cmake]==])
if(EXISTS \"\${_exe}\")
  if(NOT EXISTS \"\${_list}\" OR NOT \"\${_list}\" IS_NEWER_THAN \"\${_exe}\" OR
     NOT \"\${_list}\" IS_NEWER_THAN [==[${_script}]==] OR
     NOT \"\${_list}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include([==[${_script}]==])
    vorna_register_suites(TEST_EXECUTABLE \"\${_exe}\" CTEST_FILE \"\${_list}\"
      TEST_PREFIX ${_prefix}: TEST_TIMEOUT 600 DISCOVERY_TIMEOUT 60
      TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen VORNA_TEST_ALL_SKIPPED_EXIT=77)
  endif()
  include(\"\${_list}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_base}_include.cmake)
endfunction()

# vorna_add_bench(<name> <sources>... [LIBS <targets>...]): a Google Benchmark program bench_<name>
# with the shared entry point (bench/benchmain.cpp: the program's allocation policy); OWN_MAIN for
# a program whose main parses its own options (it sets the policy itself).
function(vorna_add_bench name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "LIBS" ${ARGN})
  set(_main ${PROJECT_SOURCE_DIR}/bench/benchmain.cpp)
  if(ARG_OWN_MAIN)
    set(_main)
  endif()
  add_executable(bench_${name} ${ARG_UNPARSED_ARGUMENTS} ${_main})
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark vornasystem ${ARG_LIBS})
  vorna_unity_build(bench_${name} 8)
  # Parsing the Qt and matrix headers is most of a benchmark's compile time: those on the
  # program library share one precompiled header, those on the library alone another.
  if(vornaapp IN_LIST ARG_LIBS)
    vorna_shared_pch(vorna_benchpch_app ${PROJECT_SOURCE_DIR}/app/vornaapp_pch.h
                     LIBS benchmark::benchmark vornasystem vornaapp)
    target_precompile_headers(bench_${name} REUSE_FROM vorna_benchpch_app)
  elseif(vorna IN_LIST ARG_LIBS)
    vorna_shared_pch(vorna_benchpch_lib ${PROJECT_SOURCE_DIR}/library/vorna_pch.h
                     LIBS benchmark::benchmark vornasystem vorna)
    target_precompile_headers(bench_${name} REUSE_FROM vorna_benchpch_lib)
  endif()
endfunction()

# vorna_shared_pch(<target> <header> LIBS <targets>... [OPTIONS <compile options>...]): a static
# library that only builds <header> precompiled with the flags of a program on those libraries
# and options, for such programs to reuse (REUSE_FROM); made on first use. The flags must match
# exactly, the compile definitions included, or the compiler ignores the header.
function(vorna_shared_pch target header)
  cmake_parse_arguments(ARG "" "" "LIBS;OPTIONS" ${ARGN})
  if(TARGET ${target})
    return()
  endif()
  set(_source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${_source} CONTENT "// The precompiled header's own translation unit.\n")
  add_library(${target} STATIC ${_source})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_options(${target} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${target} PRIVATE ${header})
endfunction()
