# The glyph outline tests compare with the raw points FreeType reads from the same face.
if(TARGET platform_fonts_tests AND LUMORA_TESTS)
  target_link_libraries(platform_fonts_tests PRIVATE PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
endif()
