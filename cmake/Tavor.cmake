# Helpers shared by every target of ours.
#
# Include roots: each library exposes one folder, build/include/<name>, that
# holds a single link "<name>" to src/<name>. "rules/MapInfo.h" therefore
# resolves only in targets that link tavor_rules, so an include that runs up
# the layers fails to compile instead of building by accident.

# Warning flags on one target of ours (TAVOR_WERROR turns them into errors).
function(tavor_warnings target)
  target_compile_options(${target} PRIVATE ${TAVOR_WARNINGS})
  if(TAVOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Test code of an optimised build: the libraries it drives keep their
# optimisation, the test bodies themselves (most of a test program's compile
# time) are built for debugging, which halves their compile time.
function(tavor_test_code_options target)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -Og)
  endif()
endfunction()

# The include root of library <name>: build/include/<name>/<name> -> <dir>.
function(tavor_include_root name dir out)
  set(_root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${_root})
  if(NOT IS_SYMLINK ${_root}/${name})
    file(CREATE_LINK ${dir} ${_root}/${name} SYMBOLIC)
  endif()
  set(${out} ${_root} PARENT_SCOPE)
endfunction()

# tavor_library(<name> DEPS <targets...> [PRIVATE_DEPS <targets...>]
#               [INCLUDES <dirs...>] [SOURCES <files...>] [EXCLUDE <regex>])
# One library per source folder: every .cpp below src/<name> belongs to
# tavor_<name>. INCLUDES adds public include folders of the library's own
# (generated headers); SOURCES adds files made at build time; EXCLUDE leaves
# out the files whose paths match (built as targets of their own).
function(tavor_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS;PRIVATE_DEPS;INCLUDES;SOURCES" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
    list(FILTER _hdrs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  tavor_include_root(${name} ${CMAKE_CURRENT_SOURCE_DIR} _root)
  if(NOT _srcs AND NOT ARG_SOURCES)
    # Header-only so far.
    add_library(tavor_${name} INTERFACE ${_hdrs})
    target_include_directories(tavor_${name} INTERFACE ${_root} ${ARG_INCLUDES})
    target_link_libraries(tavor_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(tavor_${name} STATIC ${_srcs} ${_hdrs} ${ARG_SOURCES})
  target_include_directories(tavor_${name} PUBLIC ${_root} ${ARG_INCLUDES})
  tavor_warnings(tavor_${name})
  target_link_libraries(tavor_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(TAVOR_DEBUG_BUILD)
    target_compile_definitions(tavor_${name} PUBLIC TAVOR_DEBUG_BUILD=1)
  endif()
endfunction()

# tavor_test(<name> [COST <n>] DEPS <targets...>)
# One test program per subsystem: every .cpp below tests/<name>. Its tests
# carry the label <name> (ctest -L <name>). A parallel ctest starts tests of
# a higher COST first (default 0), so long ones do not end the run alone.
function(tavor_test name)
  cmake_parse_arguments(ARG "" "COST" "DEPS" ${ARGN})
  if(NOT DEFINED ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(tavor_${name}_tests ${_srcs})
  set_target_properties(tavor_${name}_tests PROPERTIES UNITY_BUILD_BATCH_SIZE ${TAVOR_UNITY_TEST_BATCH})
  tavor_test_code_options(tavor_${name}_tests)
  tavor_warnings(tavor_${name}_tests)
  target_link_libraries(tavor_${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(tavor_${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Samples and golden files are read from the source tree, so a test program
  # also passes when run directly, outside ctest. Its path sits in a generated
  # header rather than on the command line: a checkout elsewhere compiles
  # anew only the tests that read it, the rest come from the compiler cache.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/include/tests/TavorSourceDir.h
       CONTENT "#pragma once\n#define TAVOR_SOURCE_DIR \"@PROJECT_SOURCE_DIR@\"\n" @ONLY)
  target_include_directories(tavor_${name}_tests PRIVATE ${PROJECT_BINARY_DIR}/include/tests)
  include(GoogleTest)
  gtest_discover_tests(tavor_${name}_tests
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS ${name} COST ${ARG_COST})
endfunction()
