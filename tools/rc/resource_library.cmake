# lumora_resource_library(<name> SCRIPT <file> [OUTPUT_DIRECTORY <dir>]
#                         [SEARCH_DIRS <dir>...] [DEPENDS <target or file>...])
#   A resource library <name>.so: the resource script compiled by lumora_rc into a table that
#   platform.so reads (FindResource, LoadString, LoadBitmap ...). Files the script names are
#   found beside it, else in SEARCH_DIRS (generated files; DEPENDS names what makes them), and
#   rebuild the library when they change.
# Included from cmake/Lumora.cmake so that every module, the platform's tests among them, can
# use it; the compiler itself is built on first use.
set(LUMORA_RC_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(_lumora_rc_tool)
  if(TARGET lumora_rc)
    return()
  endif()
  add_executable(lumora_rc
    ${LUMORA_RC_SOURCE_DIR}/rc_main.cpp
    ${LUMORA_RC_SOURCE_DIR}/script_parser.cpp
    ${LUMORA_RC_SOURCE_DIR}/symbol_table.cpp
    ${LUMORA_RC_SOURCE_DIR}/table_writer.cpp
    ${LUMORA_RC_SOURCE_DIR}/tokenizer.cpp)
  target_include_directories(lumora_rc PRIVATE ${CMAKE_SOURCE_DIR}/platform/include)
  set_target_properties(lumora_rc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endfunction()

function(lumora_resource_library name)
  cmake_parse_arguments(ARG "" "SCRIPT;OUTPUT_DIRECTORY" "SEARCH_DIRS;DEPENDS" ${ARGN})
  if(NOT ARG_SCRIPT)
    message(FATAL_ERROR "lumora_resource_library(${name}): SCRIPT is required")
  endif()
  _lumora_rc_tool()
  get_filename_component(script ${ARG_SCRIPT} ABSOLUTE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  set(search)
  foreach(dir IN LISTS ARG_SEARCH_DIRS)
    list(APPEND search -I ${dir})
  endforeach()
  add_custom_command(OUTPUT ${generated}
    COMMAND lumora_rc ${search} ${script} ${generated} ${generated}.d
    DEPENDS lumora_rc ${script} ${ARG_DEPENDS}
    DEPFILE ${generated}.d
    COMMENT "Compiling the resources of ${name}"
    VERBATIM)
  lumora_library(${name} MODULE SOURCES ${generated})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/include)
  if(ARG_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  endif()
endfunction()
