# Fuzz targets: one per reader of outside input, in <module>/fuzz/.
#
# lumora_fuzzer(<name> SOURCES ... [LIBS ...] [INCLUDES ...] [OPTIONS ...] [SEEDS <glob>...])
#   SOURCES holds the target's LLVMFuzzerTestOneInput and whatever reader sources it compiles in;
#   SEEDS are globs in the program folder whose generated files join the seeds in scripts/fuzz.
# With LUMORA_FUZZ (a clang build, scripts/fuzz) it is a libFuzzer program in <build>/fuzzers.
# Otherwise, with LUMORA_TESTS, the same sources link with a plain driver that runs every seed in
# fuzz/corpus/<name> and every kept finding in fuzz/regressions/<name> as the test fuzz.<name>.
option(LUMORA_FUZZ "Build the libFuzzer targets (clang only) instead of the replay tests" OFF)
set(LUMORA_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
set(LUMORA_FUZZER_DIR ${CMAKE_BINARY_DIR}/fuzzers)

if(LUMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMORA_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage for every library a target links, not only its own sources. Undefined behaviour
  # stops a run through UBSAN_OPTIONS=halt_on_error=1 (scripts/fuzz sets it).
  string(APPEND CMAKE_CXX_FLAGS " -fsanitize=fuzzer-no-link")
  string(APPEND CMAKE_C_FLAGS " -fsanitize=fuzzer-no-link")
  file(MAKE_DIRECTORY ${LUMORA_FUZZER_DIR})
  add_custom_target(fuzzers)
endif()

function(lumora_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES;OPTIONS;SEEDS" ${ARGN})
  if(LUMORA_FUZZ)
    set(target ${name}_fuzz)
    add_executable(${target} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMORA_FUZZER_DIR} BUILD_RPATH "${LUMORA_APP_DIR}")
    add_dependencies(fuzzers ${target})
    list(JOIN ARG_SEEDS "\n" seeds)
    file(WRITE ${LUMORA_FUZZER_DIR}/${name}.seeds "${seeds}\n")
  elseif(LUMORA_TESTS)
    set(target ${name}_replay)
    add_executable(${target} ${ARG_SOURCES} ${LUMORA_FUZZ_DIR}/replay_main.cpp)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMORA_TEST_DIR} BUILD_RPATH "${LUMORA_APP_DIR}")
    add_test(NAME fuzz.${name}
      COMMAND ${target} ${LUMORA_FUZZ_DIR}/corpus/${name} ${LUMORA_FUZZ_DIR}/regressions/${name}
      WORKING_DIRECTORY ${LUMORA_TEST_DIR})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300
      ENVIRONMENT "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  else()
    return()
  endif()
  target_include_directories(${target} PRIVATE ${ARG_INCLUDES} ${LUMORA_FUZZ_DIR}/include)
  target_compile_options(${target} PRIVATE ${ARG_OPTIONS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()
