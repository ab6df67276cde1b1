# Helper programs of the windowing tests: the second process of the WM_COPYDATA test and the
# SDL demonstration run under Xvfb.
lumora_program(windowing_copydata_sender SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers/copydata_sender.cpp LIBS platform)
lumora_program(windowing_sdl_demo SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers/sdl_demo.cpp LIBS platform)
lumora_program(windowing_sdl_typing SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers/sdl_typing.cpp LIBS platform)
lumora_program(windowing_sdl_keyboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers/sdl_keyboard.cpp LIBS platform)
lumora_program(windowing_sdl_double_click SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers/sdl_double_click.cpp LIBS platform)
if(TARGET platform_windowing_tests AND LUMORA_TESTS)
  add_dependencies(platform_windowing_tests windowing_copydata_sender windowing_sdl_demo windowing_sdl_typing
                    windowing_sdl_keyboard windowing_sdl_double_click)
endif()
