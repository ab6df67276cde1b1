# A resource library compiled from a script holding one resource of each kind, built beside
# the resource tests, and the compiler's path for the tests of its error reports.
if(LUMORA_TESTS AND TARGET platform_resources_tests)
  lumora_resource_library(lumora_rc_fixture SCRIPT ${CMAKE_CURRENT_LIST_DIR}/data/fixture.rc
    OUTPUT_DIRECTORY ${LUMORA_TEST_DIR})
  add_dependencies(platform_resources_tests lumora_rc_fixture lumora_rc)
  target_compile_definitions(platform_resources_tests PRIVATE LUMORA_RC_PATH="$<TARGET_FILE:lumora_rc>")
endif()
