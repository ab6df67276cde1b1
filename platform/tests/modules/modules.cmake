# Small modules the module tests load. They are built beside the test programs, so that a
# bare module name is found in the program folder. Included from platform/CMakeLists.txt.
if(LUMORA_TESTS)
  set(_module_fixtures ${CMAKE_CURRENT_LIST_DIR}/fixtures)
  foreach(_fixture attach_module guarded_module plain_plugin)
    add_library(lumora_${_fixture} MODULE ${_module_fixtures}/${_fixture}.cpp)
    target_link_libraries(lumora_${_fixture} PRIVATE platform)
    set_target_properties(lumora_${_fixture} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${LUMORA_TEST_DIR}
      BUILD_RPATH ${LUMORA_APP_DIR})
    add_dependencies(platform_modules_tests lumora_${_fixture})
  endforeach()
  set_target_properties(lumora_plain_plugin PROPERTIES SUFFIX ".pxr")
endif()
