# Shared build settings and helpers for every module.

# The program folder: programs and deliverable libraries side by side, filter modules in bin/.
set(LUMORA_APP_DIR ${CMAKE_BINARY_DIR}/app CACHE PATH "The assembled program folder")
set(LUMORA_TEST_DIR ${CMAKE_BINARY_DIR}/tests)
file(MAKE_DIRECTORY ${LUMORA_APP_DIR} ${LUMORA_APP_DIR}/bin ${LUMORA_TEST_DIR})

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${LUMORA_APP_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${LUMORA_APP_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
# Deliverables are named <Deliverable>.so, without the lib prefix.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")
# Programs and libraries in the program folder find each other through $ORIGIN.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_BUILD_WITH_INSTALL_RPATH OFF)

add_compile_options(-Wall -Wextra -fno-strict-aliasing)
if(LUMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize=vptr)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)

# lumora_library(<name> [MODULE] [BIN] SOURCES ... [LIBS ...])
#   A deliverable shared library <name>.so in the program folder (MODULE: a plug-in loaded
#   by name; BIN: placed in the program folder's bin/ for filter modules).
function(lumora_library name)
  cmake_parse_arguments(ARG "MODULE;BIN" "SUFFIX" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(ARG_MODULE)
    add_library(${name} MODULE ${ARG_SOURCES})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  if(ARG_SUFFIX)
    set_target_properties(${name} PROPERTIES SUFFIX ${ARG_SUFFIX})
  endif()
  if(ARG_BIN)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${LUMORA_APP_DIR}/bin
      INSTALL_RPATH "$ORIGIN/..;$ORIGIN" BUILD_RPATH "$ORIGIN/..;$ORIGIN")
  else()
    set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN")
  endif()
  if(ARG_INCLUDES)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# lumora_program(<name> SOURCES ... [LIBS ...]): a program in the program folder.
function(lumora_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# lumora_test(<name> SOURCES ... [LIBS ...] [PROCESS <filter>] [XVFB <filter>] [JOURNEY <filter>]
#             [SLOW <filter> COST <seconds>]): a GoogleTest program registered with CTest. Tests run from their own folder; LUMORA_APP_DIR tells them where
# the program folder is. The tests that PROCESS names (a gtest filter) start other programs and are
# labelled "process"; those XVFB names start an X server and are labelled "xvfb"; those JOURNEY
# names drive the whole studio under Xvfb and are labelled "journey", so that
# `ctest -L 'process|xvfb|journey'` runs them alone. The tests SLOW names (not labelled otherwise)
# get COST, roughly their seconds under the sanitizers, so that `ctest -j` starts them first on a
# build without timings of its own; by default COST goes to every test of the program.
# Without LUMORA_TESTS the target still exists (so modules may configure it) but is not built.
function(lumora_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;PROCESS;XVFB;JOURNEY;SLOW;COST" "SOURCES;LIBS" ${ARGN})
  if(LUMORA_TESTS)
    add_executable(${name} ${ARG_SOURCES})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMORA_TEST_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    LUMORA_APP_DIR="${LUMORA_APP_DIR}"
    LUMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LUMORA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  if(NOT LUMORA_TESTS)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # One variable only: a list here is split into separate properties on its way through test
  # discovery, and all but the first were lost. AddressSanitizer's defaults already report
  # leaks and exit with an error.
  set(environment "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  set(cost "")
  if(ARG_COST)
    set(cost COST ${ARG_COST})
  endif()
  if(ARG_SLOW AND NOT ARG_COST)
    message(FATAL_ERROR "lumora_test(${name}): SLOW goes with COST")
  endif()
  set(labelled "")
  foreach(label IN ITEMS process xvfb journey)
    string(TOUPPER ${label} key)
    if(ARG_${key})
      set(group_cost "")
      if(NOT ARG_SLOW)
        set(group_cost ${cost})
      endif()
      gtest_discover_tests(${name} TEST_FILTER "${ARG_${key}}"
        WORKING_DIRECTORY ${LUMORA_TEST_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS ${label} ENVIRONMENT "${environment}" ${group_cost})
      list(APPEND labelled "${ARG_${key}}")
    endif()
  endforeach()
  if(ARG_SLOW)
    gtest_discover_tests(${name} TEST_FILTER "${ARG_SLOW}"
      WORKING_DIRECTORY ${LUMORA_TEST_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}" ${cost})
    list(APPEND labelled "${ARG_SLOW}")
    set(cost "")
  endif()
  set(rest "")
  if(labelled)
    list(JOIN labelled ":" joined)
    set(rest TEST_FILTER "-${joined}")
  endif()
  gtest_discover_tests(${name} ${rest}
    WORKING_DIRECTORY ${LUMORA_TEST_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}" ${cost})
endfunction()

# lumora_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program (built by CI, not run).
function(lumora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../tools/rc/resource_library.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/LumoraFuzz.cmake)
